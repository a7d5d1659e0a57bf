#pragma once
// What a screen reader is told once a batch of sentences has been written:
// how many sentences were made and, when the list ran short, how many of
// them are complete. The sentences themselves stay as the batch made them.

#include "SentenceGenerator.h"

#include <QString>

QString BatchSummary(const BatchTally& tally);
