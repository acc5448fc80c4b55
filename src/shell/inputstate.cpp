// The input of one step, written by the input step and read by the world and the screens.
#include "shell/inputstate.h"

InputState in_data[2];
InputState* in_old = &in_data[0];
InputState* in_cur = &in_data[1];

int32_t menuUp, menuDown, menuLeft, menuRight, menuAccept, menuCancel, menuEscape, menuOther;
int32_t menuUpOld, menuDownOld, menuLeftOld, menuRightOld;
int32_t menuAcceptOld, menuCancelOld, menuEscapeOld, menuOtherOld;
int32_t menuUpTimer, menuDownTimer, menuLeftTimer, menuRightTimer;
int32_t menuAcceptFlag, menuCancelFlag, menuEscapeFlag, menuOtherFlag, menuLeftFlag, menuRightFlag;

int32_t opCONT_IN_FLAG = 0;

int32_t vib[16];
