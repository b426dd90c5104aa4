// What is written never goes through a symbolic link: an archive could
// otherwise plant one ("lnk" -> /etc) and have a later entry ("lnk/x")
// written where the link points. Every folder on the way is opened without
// following a link, and the last component is then reached relative to the
// folder that holds it, so nothing can be swapped in between the check and
// the use. The folders the user named have their links resolved before they
// reach the core (mrvx does so for its destination).
#pragma once

#include <cstddef>

// Opens the folder that holds the last component of the native path `native`,
// walking from the root (or the current folder, for a relative path) with no
// link followed, and copies that last component into `name` ("." for the
// root itself). Returns the folder's descriptor, or -1 with errno set; a link
// met on the way is remembered for LastRefusedLink(), and the link an earlier
// operation refused is forgotten first.
int OpenParentNoFollow(const char* native, char* name, size_t nameSize);

// True when `name` in the folder `folder` is a symbolic link; it is then
// remembered, as `native`, for LastRefusedLink().
bool RefuseIfLink(int folder, const char* name, const char* native);

// Forgets the remembered link (OpenParentNoFollow does so itself).
void ForgetRefusedLink();
// The native path of the link the last writing operation refused; empty when
// it refused none.
const char* LastRefusedLink();
