/*
 * Hands over the POSIX layer's last refused link, then clears it.
 */
#include "tools/mrvx/refused_link.h"

#include "platform/posix/no_follow_posix.h"

std::string TakeRefusedLink()
{
    std::string link = LastRefusedLink();
    ForgetRefusedLink();
    return link;
}
