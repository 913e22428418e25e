#include "HeldReplyRelease.h"

#include "DriveSimulator.h"
#include "ModbusSimplify.h"

HeldReplyRelease::HeldReplyRelease(DriveSimulator &sim, ModbusSimplify *master)
{
    // The master logs what it received, padded with zeros to the length it
    // expected: all zeros is a reply that never came.
    m_connection = QObject::connect(master, &ModbusSimplify::send_modbus, master,
                                    [&sim](const QString &line) {
                                        if (line.startsWith(QLatin1String("recvbytes:00 00")))
                                            sim.releaseHeldReply();
                                    },
                                    Qt::DirectConnection);
}

HeldReplyRelease::~HeldReplyRelease()
{
    QObject::disconnect(m_connection);
}
