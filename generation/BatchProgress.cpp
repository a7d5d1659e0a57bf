/*
 * Words the progress of a batch in French and gives the exception that ends a stopped batch its
 * fixed message.
 */
#include "BatchProgress.h"

#include "FrenchText.h"

QString BatchProgressText(qint32 done, qint32 total)
{
    return FrenchText::Count(done, QStringLiteral("phrase"), QStringLiteral("phrases")) + QStringLiteral(" sur ")
        + FrenchText::Number(total);
}

BatchCancelled::BatchCancelled() : std::runtime_error("the batch of sentences was stopped") {}
