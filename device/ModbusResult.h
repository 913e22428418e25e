#ifndef MODBUSRESULT_H
#define MODBUSRESULT_H

#include <QByteArray>
#include <QMetaType>
#include <QString>

// Function code of a request; the values go on the wire as they are.
enum Modbus_RWType {
    ReadHoldingRegisters = 3,
    WriteSingleRegister = 6,
    WriteMultipleRegisters = 16
};

// Outcome of one request-and-reply exchange.
struct ModbusResult
{
    QString msg;      // why the reply was rejected; empty when accepted
    int value = 0;    // decoded value (0 when rejected)
    bool ok = false;  // the reply was accepted
    QByteArray bytes; // read: register data, two bytes a register, high byte first
};

Q_DECLARE_METATYPE(ModbusResult)

#endif // MODBUSRESULT_H
