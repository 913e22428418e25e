#ifndef TESTFRAMES_H
#define TESTFRAMES_H

#include <QByteArray>

namespace TestFrames {

// Bytes from hex text; spaces may group the bytes ("01 03 00 10").
QByteArray hex(const char *spaced);

} // namespace TestFrames

#endif // TESTFRAMES_H
