/*
 * Holds lenient number parsing and rounding, colour unpacking, a wait that keeps processing
 * events, and saving and restoring of window placement. NumericValue feeds NumericInt, which
 * RestoreWindowPlacement uses to read back the twip values that SaveWindowPlacement wrote under
 * keys built from the window's object name. Reachable moves restored bounds that no screen shows
 * onto the primary screen.
 */
#include "modUtils.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <limits>

// For example, " -1 2.5e3x" compacts to "-12.5e3x"; the sign, the digits 12, the fraction .5 and
// the exponent e3 are read, reading stops at "x", and the result is -12500.
double NumericValue(const QString &text) {
    QString compact;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            compact += c;
    // The longest prefix that is a number: sign, digits, fraction, exponent.
    int i = 0;
    const int n = compact.size();
    if (i < n && (compact[i] == QLatin1Char('+') || compact[i] == QLatin1Char('-')))
        ++i;
    const int digitsStart = i;
    while (i < n && compact[i].isDigit())
        ++i;
    int mantissaDigits = i - digitsStart;
    if (i < n && compact[i] == QLatin1Char('.')) {
        int j = i + 1;
        while (j < n && compact[j].isDigit())
            ++j;
        mantissaDigits += j - i - 1;
        i = j;
    }
    // A text with no mantissa digit, such as "-", "." or "e5", yields 0.
    if (mantissaDigits == 0)
        return 0;
    int end = i;
    if (i < n && (compact[i] == QLatin1Char('e') || compact[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (compact[j] == QLatin1Char('+') || compact[j] == QLatin1Char('-')))
            ++j;
        const int expStart = j;
        while (j < n && compact[j].isDigit())
            ++j;
        // An exponent is taken only when it has digits, so "3e+" reads as 3.
        if (j > expStart)
            end = j;
    }
    bool ok = false;
    const double value = compact.left(end).toDouble(&ok);
    // Overflow such as "1e999" gives infinity, which is returned as 0.
    return ok && std::isfinite(value) ? value : 0;
}

qint64 RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    // Casting a double outside qint64's range is undefined behaviour, so the value is first
    // clamped to ±9e18, just inside the roughly 9.22e18 limit.
    constexpr double limit = 9.0e18;                                          // within qint64
    // Under the default round-to-nearest mode, nearbyint gives 2 for 2.5 and 4 for 3.5.
    return static_cast<qint64>(std::nearbyint(qBound(-limit, value, limit))); // default mode: half to even
}

int NumericInt(const QString &text) {
    const double value = NumericValue(text);
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // The value is clamped to the int range before rounding, so "1e12" gives 2147483647.
    return static_cast<int>(RoundHalfEven(qBound(low, value, high)));
}

// For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12, with red in the lowest byte; for
// a nonnegative number this equals its low 24 bits.
int ColorFromSetting(qint64 number) {
    const qint64 red = number & 255;
    const qint64 green = ((number - red) / 256) & 255;
    const qint64 blue = ((number - 256 * green - red) / 65536) & 255;
    return static_cast<int>(red | (green << 8) | (blue << 16));
}

void WaitMilliseconds(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // A single-shot timer may fire a little early, so the elapsed time is checked again and the
    // remainder waited out. A negative argument returns at once.
    while (clock.elapsed() <= milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(milliseconds - clock.elapsed() + 1), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

namespace {

// For example, object name "frmEdit" with "_top" gives "frmEdit_top".
QString WindowKey(const QWidget &window, const char *suffix) { return window.objectName() + QLatin1String(suffix); }

// Bounds that no screen shows any more (a monitor since removed, a damaged store) would leave the
// window out of reach, and the work in it with it: such bounds come back onto the primary screen.
QRect Reachable(QRect bounds, const QSize &fallbackSize) {
    const QSize grip(100, 30); // enough of the window to take hold of it
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(bounds);
        // The bounds are kept as soon as any one screen shows at least 100 by 30 pixels of them.
        if (shown.width() >= grip.width() && shown.height() >= grip.height())
            return bounds;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return bounds;
    const QRect area = primary->availableGeometry();
    // Bounds too small to grip take the window's current size instead.
    if (bounds.width() < grip.width() || bounds.height() < grip.height())
        bounds.setSize(fallbackSize);
    bounds.setSize(bounds.size().boundedTo(area.size()));
    bounds.moveTopLeft(area.topLeft());
    return bounds;
}

} // namespace

void SaveWindowPlacement(QWidget &window, SettingsStore &store) {
    // The state is stored as 0 for normal, 1 for minimised and 2 for maximised.
    const int state = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
    store.WriteWindowSetting(WindowKey(window, "_state"), QString::number(state));
    // For a maximised window its normal bounds are stored.
    const QRect bounds = window.isMaximized() ? window.normalGeometry() : window.geometry();
    // A top edge at 100 pixels is stored as 1500.
    store.WriteWindowSetting(WindowKey(window, "_top"), QString::number(TwipsFromPixels(bounds.top())));
    store.WriteWindowSetting(WindowKey(window, "_left"), QString::number(TwipsFromPixels(bounds.left())));
    store.WriteWindowSetting(WindowKey(window, "_width"), QString::number(TwipsFromPixels(bounds.width())));
    store.WriteWindowSetting(WindowKey(window, "_height"), QString::number(TwipsFromPixels(bounds.height())));
}

void RestoreWindowPlacement(QWidget &window, SettingsStore &store) {
    const int state = NumericInt(store.ReadWindowSetting(WindowKey(window, "_state"), QStringLiteral("-1")));
    // The default of -1 marks a window that was never saved, and such a window keeps its geometry.
    if (state < 0)
        return;
    const QRect current = window.isMaximized() ? window.normalGeometry() : window.geometry();
    // A missing key falls back to the current value. Integer division loses the remainder, so 1507
    // twips reads back as 100 pixels.
    auto read = [&](const char *suffix, int pixels) {
        return PixelsFromTwips(
            NumericInt(store.ReadWindowSetting(WindowKey(window, suffix), QString::number(TwipsFromPixels(pixels)))));
    };
    const int top = read("_top", current.top());
    const int left = read("_left", current.left());
    const int width = read("_width", current.width());
    const int height = read("_height", current.height());
    // The state is cleared first so that the bounds set next become the normal geometry, and the
    // saved state is then put back on top of them.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(Reachable(QRect(left, top, width, height), current.size()));
    window.setWindowState(state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}
