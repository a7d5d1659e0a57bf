// A worker of the conversion kill trials, not a test itself: it converts
// the Access file at <BD.mdb> where it is, once told to go, and reports
// each step of the conversion as it is reached.
//
//   conversion_worker [--no-links] <BD.mdb> [step]
//
// With a step named, it kills itself (SIGKILL) the moment that step is
// reached, as if the machine had stopped there. With --no-links it works as
// on a file system without hard links.
//
// Lines written (each flushed at once):
//   READY            waiting for a line on the standard input
//   STEP <name>      the conversion reached this step
//   DONE             converted
//   ALREADY          another copy had converted the file meanwhile
//   FAILED <text>    the conversion refused, with its text

#include "AccessConversion.h"
#include "ConversionTexts.h"
#include "FileSteps.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--no-links") == 0) {
        FileSteps::RefuseHardLinks(true);
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: conversion_worker [--no-links] <BD.mdb> [step]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const char* stopAt = argc > 2 ? argv[2] : nullptr;
    SetConversionStepObserver([stopAt](const char* step) {
        std::printf("STEP %s\n", step);
        std::fflush(stdout);
        if (stopAt && std::strcmp(stopAt, step) == 0)
            std::raise(SIGKILL);
    });
    std::printf("READY\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    ConversionReport report;
    if (ConvertInPlace(path, report))
        std::printf("DONE\n");
    else if (report.outcome == ConversionOutcome::AlreadyConverted)
        std::printf("ALREADY\n");
    else
        std::printf("FAILED %s\n", ConversionFailure(report).toUtf8().constData());
    std::fflush(stdout);
    return 0;
}
