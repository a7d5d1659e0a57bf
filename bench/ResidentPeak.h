#pragma once
// The most memory this process has held resident since it started its
// program, in kB.
//
// Not getrusage's ru_maxrss: on Linux that figure survives exec, so a
// child started by a benchmark that had just built a large word list in
// memory would report the parent's size at the fork.

long ResidentPeakKb();
