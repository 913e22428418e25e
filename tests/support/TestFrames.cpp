/*
 * Turns spaced hex text into bytes by dropping the spaces.
 */
#include "TestFrames.h"

namespace TestFrames {

QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

} // namespace TestFrames
