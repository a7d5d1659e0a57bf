/*
 * Scans the kernel's status text for this process and takes the number after VmHWM, or -1 when
 * there is none.
 */
#include "ResidentPeak.h"

#include <cstdio>
#include <cstring>

long ResidentPeakKb()
{
    long kb = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kb) == 1)
                break;
        std::fclose(status);
    }
    return kb;
}
