#pragma once
// Whether a file made read-only refuses this process's writes: not for the
// superuser on Linux, nor under Wine run by root, where the read-only mark
// of a Windows file is the Unix rights that root passes by. The cases that
// need it skip, saying why, and run as an ordinary user elsewhere.

bool PermissionsBind();
