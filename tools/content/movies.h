// The game's movies: the cut-scenes, slow camera moves over panels drawn in the book's style with captions in
// both languages, and the two page turns, a page of the book turning over; each with its sound track.
#pragma once

#include "content/style.h"

#include <string>
#include <vector>

// The movies by VideoId - 1: the file, its length in frames as the player counts it, and the rate it is
// written at (the player paces a movie by its file's own rate).
struct MovieFile {
    const char* name;
    int frames;
    int fps;
};
constexpr int MOVIE_COUNT = 10;
extern const MovieFile MOVIES[MOVIE_COUNT];
constexpr int MOVIE_PAGEFLIP = 8, MOVIE_PAGEBACK = 9; // indexes of the page turns

// The panels a cut-scene's camera moves over are this large; the camera frames 1280 x 720 of them.
constexpr int PANEL_W = 1600, PANEL_H = 900;

// Where the camera looks on a panel: the top-left corner of its 1280 x 720 view, panel texels. It moves by whole
// texels only, so that a move is a plain shift of the picture, which the encoder codes as motion and little else.
struct Camera {
    float x, y;
};
// One shot: a panel, the camera easing from one framing to another over the shot, cross-faded in from the shot
// before over `fade` frames. A second panel mixed in and out with a period (in frames) makes a light pulse.
struct Shot {
    int panel;
    int frames; // the last shot of a movie lasts until the movie's end, whatever it says
    Camera from, to;
    int fade = 0;
    int pulsePanel = -1;
    int pulsePeriod = 0;
};
// Words over the picture, fixed on the screen: caption `caption` of the movie, faded in and out.
struct Caption {
    int caption;
    int start, end; // frames
    int fade = 24;
};
struct Storyboard {
    int panels;
    std::vector<Shot> shots;
    int captions;
    std::vector<Caption> shown;
};

// Cut-scene n (1 to 8): its storyboard, and its panels and captions as drawn (panel texels PANEL_W x PANEL_H,
// captions 1280 x 720 with transparent texels where the picture shows through).
Storyboard cutSceneStoryboard(int scene);
Picture cutScenePanel(int scene, int panel);
Picture cutSceneCaption(int scene, int caption);
// A frame of a page turn (forward: the page lifts at the right and turns over to the left; back: the mirror).
Picture pageTurnPicture(bool forward, int frame, int frames);

// The movie's sound track: interleaved stereo at MOVIE_SOUND_RATE, as long as its frames at its rate; empty with
// an error when its music cannot be made.
constexpr int MOVIE_SOUND_RATE = 48000;
std::vector<float> movieSoundTrack(int index, std::string& error);

// Writes every movie into the folder (Content/Videos), in parallel threads, each copied from the builder's cache
// when the cache holds the file made from the same inputs (the pictures as encoded, the sound track, the
// encoder's settings). False with an error for a file that could not be made.
bool writeMovies(const std::string& folder, std::string& error);
