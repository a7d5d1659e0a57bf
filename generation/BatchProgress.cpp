#include "BatchProgress.h"

BatchCancelled::BatchCancelled() : std::runtime_error("the batch of sentences was stopped") {}
