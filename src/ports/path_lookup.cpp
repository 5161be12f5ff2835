// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/path_lookup.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace torvane {

namespace {

// The identity to look paths up with, and back: the groups, then the file-system group and user.
// Each of setfsuid and setfsgid gives the id it replaced and cannot fail otherwise; asking again
// with an id that cannot be taken tells the one in force.
bool take(uid_t uid, gid_t gid, const std::vector<gid_t>& groups)
{
    if (::setgroups(groups.size(), groups.data()) != 0) {
        return false;
    }
    ::setfsgid(gid);
    ::setfsuid(uid);
    return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == uid &&
           static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) == gid;
}

} // namespace

PathLookupIdentity pathLookupIdentityOf(const InvokingUser& user)
{
    return {user.account.uid, user.gid, user.groups};
}

int openPathAs(const std::string& path, const PathLookupIdentity& who)
{
    const int groupCount = ::getgroups(0, nullptr);
    std::vector<gid_t> ownGroups(static_cast<std::size_t>(std::max(groupCount, 0)));
    if (groupCount < 0 || ::getgroups(groupCount, ownGroups.data()) != groupCount) {
        return -errno;
    }
    const uid_t ownUid = ::geteuid();
    const gid_t ownGid = ::getegid();

    int result = -EPERM;
    if (take(who.uid, who.gid, who.groups)) {
        const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        result = fd >= 0 ? fd : -errno;
    }
    if (!take(ownUid, ownGid, ownGroups)) {
        // Half a change of identity must not go on unnoticed: the caller refuses the port.
        if (result >= 0) {
            ::close(result);
        }
        return -EPERM;
    }
    return result;
}

} // namespace torvane
