// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ports/privileges.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace torvane {

// The identity under which a path given on the command line is looked up, folder by folder: that
// of the user who started the program as root, so that its refusal tells him nothing about a
// folder he may not search.
struct PathLookupIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // the supplementary groups, as a login gives them
};

// The identity the user will run with once the privileges are dropped.
PathLookupIdentity pathLookupIdentityOf(const InvokingUser& user);

// open(path, O_PATH | O_CLOEXEC) with the file-system identity of `who` (setfsuid, setfsgid and
// the groups), which names the file without opening the device behind it; the process's own
// identity is back when it returns, so the file named may then be opened with root's rights.
// Needs root and a single thread (the file-system ids belong to the calling thread, the groups to
// the process). Returns the descriptor, or minus errno: EPERM when the identity could not be
// taken or given back.
int openPathAs(const std::string& path, const PathLookupIdentity& who);

} // namespace torvane
