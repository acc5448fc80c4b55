// The words the builder draws, looked up by key in every screen's table.
#include "content/texts.h"

#include <map>
#include <mutex>

namespace {

// Finds a key's words in an index built once from the tables; an unknown key is recorded under the
// lock and its bracketed form returned, so "x.y" gives "[x.y]".
std::mutex missingLock;
std::map<std::string, std::string> missing; // key, what was returned for it

const std::map<std::string, const Text*>& byKey()
{
    static const std::map<std::string, const Text*> keys = [] {
        std::map<std::string, const Text*> m;
        // emplace keeps the first entry met, so a key repeated in a later table is ignored.
        for (const TextTable* table : textTables())
            for (size_t i = 0; i < table->count; i++)
                m.emplace(table->texts[i].key, &table->texts[i]);
        return m;
    }();
    return keys;
}

} // namespace

const char* text(const char* key, int language)
{
    auto it = byKey().find(key);
    if (it != byKey().end())
        return language == 1 ? it->second->japanese : it->second->english;
    std::lock_guard<std::mutex> hold(missingLock);
    // Entries are never erased and map nodes never move, so the pointer stays valid after the lock
    // is released.
    auto m = missing.emplace(key, std::string("[") + key + "]").first;
    return m->second.c_str();
}

std::vector<std::string> missingTextKeys()
{
    std::lock_guard<std::mutex> hold(missingLock);
    std::vector<std::string> keys;
    for (const auto& m : missing)
        keys.push_back(m.first);
    return keys;
}
