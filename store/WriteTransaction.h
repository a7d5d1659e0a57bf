#pragma once
// One transaction that writes, on the program's connection, for as long as
// the object lives: begun at construction, holding the file for writing;
// committed by Commit; undone when the object goes without a commit, above
// all when an exception of any kind leaves the scope.
//
// Nested ones join the outer transaction, which alone commits.

class WriteTransaction {
public:
    WriteTransaction();
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Writes the changes into the file. Raises, with everything undone,
    // when they could not be written: the work is then not done.
    void Commit();

private:
    bool open_ = true;
};
