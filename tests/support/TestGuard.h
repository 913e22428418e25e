#ifndef TESTGUARD_H
#define TESTGUARD_H

#include <QtTest/QtTest>
#include <QApplication>

#include "ModbusSimplify.h"

// Makes a test fail on Qt's run-time connection warnings ("No such signal",
// "Cannot queue arguments", ...): string-form connects fail only at run time.
namespace TestGuard {

// Installs the guard on top of QtTest's own message handler; call it from
// initTestCase(), after QtTest has installed its handler.
void install();

// True when a guarded warning was seen anywhere in the run.
bool tripped();

// The first guarded warning seen.
QString firstWarning();

// The reply window, in polls of 1 ms, of every master a test makes: one a
// loaded machine cannot miss, so a test whose subject is not the link's
// timing never sees the drive's reply come after its window. Tests of the
// link's timing give their masters ModbusSimplify::DefaultReplyPolls and
// make the lateness themselves.
const int SteadyReplyPolls = 1000;

// Masters made from now on wait the program's own window.
void useProgramWindow();

// Accepts (closes) the active modal widget after msec, for a dialog that a
// slot under test runs with exec() (result boxes are not modal: BoxCatcher).
void acceptModalLater(int msec = 50);

} // namespace TestGuard

// QtTest's own waits give up after 5 s; a loaded machine may need longer
// for what a quiet one does at once. A wait still ends as soon as its
// condition holds.
namespace TestGuard {
const int TryTimeoutMs = 60000;
}
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestGuard::TryTimeoutMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestGuard::TryTimeoutMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestGuard::TryTimeoutMs)

// QTEST_MAIN with the offscreen platform and the warning guard's verdict.
#define DRIVE_TEST_MAIN(TestObject)                                          \
    int main(int argc, char *argv[])                                         \
    {                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                         \
        QApplication app(argc, argv);                                        \
        ModbusSimplify::setDefaultReplyPolls(TestGuard::SteadyReplyPolls);  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                             \
        TestObject tc;                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                           \
        int rc = QTest::qExec(&tc, argc, argv);                              \
        if (TestGuard::tripped()) {                                          \
            fprintf(stderr, "FAIL: Qt warning: %s\n",                        \
                    qPrintable(TestGuard::firstWarning()));                  \
            return rc ? rc : 1;                                              \
        }                                                                    \
        return rc;                                                           \
    }

#endif // TESTGUARD_H
