// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace torvane::testing {

// Every entry of a folder, hidden ones, FIFOs, sockets and devices too, with its kind as `ls -l`
// shows it: '-' a regular file, 'd', 'l', 'p', 's', 'c', 'b'.
inline std::map<std::string, char> entriesWithKinds(const std::string& folder)
{
    std::map<std::string, char> entries;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return entries;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        ::lstat((folder + "/" + name).c_str(), &status);
        const mode_t type = status.st_mode & S_IFMT;
        entries[name] = type == S_IFREG    ? '-'
                        : type == S_IFDIR  ? 'd'
                        : type == S_IFLNK  ? 'l'
                        : type == S_IFIFO  ? 'p'
                        : type == S_IFSOCK ? 's'
                        : type == S_IFCHR  ? 'c'
                                           : 'b';
    }
    ::closedir(listing);
    return entries;
}

// The names of a folder's entries, of every kind, in order.
inline std::vector<std::string> entryNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& [name, kind] : entriesWithKinds(folder)) {
        names.push_back(name);
    }
    return names;
}

} // namespace torvane::testing
