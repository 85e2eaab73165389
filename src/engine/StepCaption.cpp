/*
 * Joins a step's looked-up words and its number into one caption; step 2 with suffix "/4" ends in
 * "2/4]".
 */
#include "engine/StepCaption.h"

#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

namespace engine {

QString stepCaption(const StepStart &step)
{
    return QStringLiteral(" ") + shared::GetLocalString(step.captionText) + shared::GetLocalString(shared::txt::StepOf)
        + QString::number(step.stepNumber) + step.countSuffix + QStringLiteral("]");
}

} // namespace engine
