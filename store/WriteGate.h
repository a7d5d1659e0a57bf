#pragma once
// The last look at the word file before a commit writes into it.
//
// A commit first writes the old contents of the pages it changes into its
// journal and waits for the disk to keep them; only then does it write the
// pages into the file. A copy put over the file during that wait would
// receive those pages. So the engine's files are opened through a thin
// layer of the program's own over the system's, and the first write of a
// commit into the word file asks the gate first. Refused, no write of the
// connection reaches that file any more, the undoing of the commit's
// journal included: that journal belongs to the list that was there before.

#include <chrono>
#include <functional>

struct sqlite3;

namespace ADODB {

struct WriteGate {
    // Asked once, before the first write after Arm(): may the file be
    // written?
    std::function<bool()> mayWrite;
    bool armed = false;
    // Refused: every later write and truncation of the file fails.
    bool shut = false;
    // When the gate was last asked, and when a write last passed it: from
    // the one to the other a copy put over the file still mixes with the
    // commit's pages.
    std::chrono::steady_clock::time_point asked{};
    std::chrono::steady_clock::time_point lastWrite{};
    // The start of the first page as the last commit wrote it: the header
    // the file must hold once the commit is done.
    bool wrotePageOne = false;
    unsigned char pageOne[100] = {};

    void Arm()
    {
        armed = true;
        wrotePageOne = false;
    }
};

// Tests only: called after each write of a gated file that passed, with
// its offset; an empty function stops it.
void SetAfterGatedWrite(std::function<void(long long offset)> observer);
// Tests only: called before each read of a gated file and before its gate
// is asked, the moments where a copy put over the file is one the program
// can still notice; an empty function stops it.
void SetBeforeGatedLook(std::function<void()> observer);

// The name of the engine's file layer that has the gate, registered on
// first use; open every connection with it.
const char* GatedFileLayer();

// The gate of the database file of `db`, opened through that layer; false
// when it was opened otherwise.
bool SetWriteGate(sqlite3* db, WriteGate* gate);

}  // namespace ADODB
