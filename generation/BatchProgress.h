#pragma once
// Telling the caller how far a batch of sentences has come, and letting it
// stop the batch.

#include <QString>

#include <functional>
#include <stdexcept>

// Called after each sentence with the number made so far and the number
// wanted; returning false stops the batch.
using BatchProgress = std::function<bool(qint32 done, qint32 total)>;

// How far the batch has come, as the progress window says it: "1 phrase
// sur 40", "1 500 phrases sur 32 766".
QString BatchProgressText(qint32 done, qint32 total);

// Raised when the caller stopped the batch: no batch text comes back.
class BatchCancelled : public std::runtime_error {
public:
    BatchCancelled();
};
