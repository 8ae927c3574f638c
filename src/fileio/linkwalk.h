#pragma once
// Following a path's links the way the kernel does under fs.protected_symlinks=1.
#include <string>

namespace plectora {

// path with every symbolic link on the way replaced by where it leads, walked one name at a
// time without the kernel following anything. A link in a sticky folder that anyone may
// write is followed only if it belongs to us or to the folder's owner, whatever the machine's
// setting, so that another user cannot plant one, to a folder or a file, that leads to ours:
// such a link, or more than 40 links, throws FileError. The walk ends at the first name that
// cannot be looked at (a file not there yet, say); the rest is kept as it is, for opening it
// to report the cause.
std::string followlinks(const std::string& path);

} // namespace plectora
