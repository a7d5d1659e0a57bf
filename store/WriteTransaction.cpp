/*
 * Forwards transaction calls to BD_Access97_Lib, with open_ deciding whether destruction rolls
 * back.
 */
#include "WriteTransaction.h"

#include "BD_Access97_Lib.h"

WriteTransaction::WriteTransaction() { BD_Access97_Lib::BeginTransaction(); }

WriteTransaction::~WriteTransaction()
{
    if (open_)
        BD_Access97_Lib::RollbackTransaction();
}

void WriteTransaction::Commit()
{
    // Cleared first, so the destructor skips the rollback even if the commit throws.
    open_ = false;
    BD_Access97_Lib::CommitTransaction();
}
