// Oscilloscope acquisition figures: stream-parser throughput beside what a
// 115200-baud line can carry, and a 20000-frame continuous capture against
// the drive simulator at an emulated 115200 baud.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "ChannelData.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "StatusThread.h"
#include "StreamParser.h"

namespace {

const int Baud = 115200;
// Ten bit times per byte and twelve bytes per frame: 115200 / 10 = 11520 bytes/s, and 11520 / 12 =
// 960 frames/s.
const double LineFramesPerSecond = Baud / 10.0 / 12.0;   // 960

// Builds a million frames with extra bytes after every tenth, parses them in 1024-byte steps and
// then in one pass, and compares both rates with what the line can carry.
void benchParser()
{
    // A long stream with a few garbage bytes after every tenth frame.
    const int frameCount = 1000000;
    const QByteArray garbage = QByteArray::fromHex("aa010a5501ff");
    QByteArray stream;
    // The exact size is 12 bytes a frame plus one garbage block per ten frames, so the appends
    // below never reallocate.
    stream.reserve(frameCount * 12 + frameCount / 10 * garbage.size());
    for (int k = 0; k < frameCount; ++k) {
        stream += DriveSimulator::streamFrame(k, -k);
        if (k % 10 == 9)
            stream += garbage;
    }

    // As the acquisition step sees it: 1024-byte reads appended to the
    // buffer, every complete frame taken off its front each time.
    QByteArray buffer;
    QList<ChannelData> out;
    out.reserve(frameCount);
    QElapsedTimer timer;
    timer.start();
    for (int pos = 0; pos < stream.size(); pos += 1024) {
        // 1024 is no multiple of 12, so most steps end inside a frame; the parser leaves that part
        // in the buffer until the next step completes it.
        buffer.append(stream.constData() + pos, qMin(1024, stream.size() - pos));
        StreamParser::parse(buffer, out);
    }
    const double chunked = timer.nsecsElapsed() / 1e9;

    // A copy is needed because parse takes frames off the front of the buffer it is given.
    QByteArray whole = stream;
    QList<ChannelData> out2;
    out2.reserve(frameCount);
    timer.restart();
    StreamParser::parse(whole, out2);
    const double once = timer.nsecsElapsed() / 1e9;

    std::printf("stream parser: %d frames, %d bytes (%d garbage bytes)\n", frameCount, int(stream.size()),
                int(stream.size()) - frameCount * 12);
    std::printf("  frames parsed: %d in 1024-byte steps, %d in one pass\n", int(out.size()), int(out2.size()));
    std::printf("  1024-byte steps: %.3f s, %.0f frames/s (%.0f x the %.0f frames/s of %d baud)\n", chunked,
                frameCount / chunked, frameCount / chunked / LineFramesPerSecond, LineFramesPerSecond, Baud);
    std::printf("  one pass:        %.3f s, %.0f frames/s (%.0f x line)\n", once, frameCount / once,
                frameCount / once / LineFramesPerSecond);
}

void benchCapture()
{
    const int count = 20000;
    DriveSimulator sim;
    if (!sim.start()) {
        std::printf("continuous capture: simulator did not start\n");
        return;
    }
    sim.setLineSpeed(Baud);

    DeviceBase device;
    // The poller is stopped so no status poll shares the line, and the timing covers the capture
    // alone.
    if (device.m_statusThread) {
        device.m_statusThread->stop();
        device.m_statusThread->wait();
    }
    if (!device.connectDevice(sim.portPath(), Baud, 1)) {
        std::printf("continuous capture: connect failed\n");
        return;
    }

    int received = 0;
    int outOfOrder = 0;
    int lists = 0;
    bool completed = false;
    QEventLoop loop;
    // Queued, so the lambdas run on this thread inside loop.exec() and the counters need no lock.
    QObject::connect(&device, &DeviceBase::sendData, &loop, [&](QList<ChannelData> data) {
        ++lists;
        for (const ChannelData &c : data) {
            // The check expects frame k to carry k and -k; one lost frame shifts every later one,
            // so all of those count as out of order too.
            if (c.values[0] != received || c.values[1] != -received)
                ++outOfOrder;
            ++received;
        }
    }, Qt::QueuedConnection);
    QObject::connect(&device, &DeviceBase::sampleEnded, &loop, [&](bool ok) {
        completed = ok;
        loop.quit();
    }, Qt::QueuedConnection);
    // Bounds the wait in case sampleEnded never comes.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);

    QElapsedTimer timer;
    timer.start();
    // Returns false only when another capture already holds the link.
    if (!device.multiSample(4, 6, count)) {
        std::printf("continuous capture: refused\n");
        return;
    }
    loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // 20000 frames × 12 bytes × 10 bits / 115200 baud = 20.833 s.
    const double wire = count * 12 * 10.0 / Baud;

    std::printf("continuous capture: %d frames at emulated %d baud\n", count, Baud);
    std::printf("  frames received: %d in %d lists, lost: %d, out of order: %d, %s\n", received, lists,
                qMax(0, count - received), outOfOrder, completed ? "completed" : "NOT completed");
    std::printf("  duration %.3f s beside a wire time of %.3f s (ratio %.3f), set-up writes included\n", seconds,
                wire, seconds / wire);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // This runs before any queued sendData, which carries a QList<ChannelData>.
    registerChannelDataTypes();
    benchParser();
    benchCapture();
    return 0;
}
