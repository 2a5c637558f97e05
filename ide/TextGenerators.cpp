// PETSCII data lines and sine tables for the editor's generator commands.

#include "modCompiler.h"

#include "modUtils.h"

#include <QList>
#include <QStringList>
#include <cmath>

namespace {

// Choices 0, 1 and 2 give a directive with its trailing blank; any other choice gives an empty
// string.
QString DataDirective(int assemblerChoice) {
    switch (assemblerChoice) {
    case 0: return QStringLiteral("DB ");
    case 1: return QStringLiteral("DC.B ");
    case 2: return QStringLiteral(".DB ");
    default: return QString();
    }
}

// Windows-1252 code of a Unicode code point, or -1 outside the code page.
int Windows1252Code(char32_t c) {
    // ASCII and 0xA0 to 0xFF have the same numbers in Unicode and the code page, so they map to
    // themselves.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The five unassigned codes pass through, as Windows converts them.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return static_cast<int>(c);
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // The rest of 0x80 to 0x9F is found by searching the table for the code point and returning
    // its index plus 0x80; zero entries are gaps and never match.
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return 0x80 + i;
    return -1;
}

int PetsciiCode(int code) {
    // '[' and ']' become 27 and 29, lower-case letters drop by 96 ('a' 97 to 1, 'z' to 26), and
    // every other code, upper-case letters included, passes unchanged.
    if (code == '[')
        return 27;
    if (code == ']')
        return 29;
    if (code >= 'a' && code <= 'z')
        return code - 96;
    return code;
}

// Rejects NaN and infinities as well, so checking before a cast to int keeps values no int can
// hold out of the cast.
bool Fits16(double value) { return std::isfinite(value) && value >= -32768 && value <= 32767; }

} // namespace

QString PetsciiDataLine(const QString &text, int assemblerChoice) {
    // Outside choices 0 to 2 the line is the bare list of values, with no tab or directive.
    QString line = assemblerChoice >= 0 && assemblerChoice <= 2 ? QLatin1Char('\t') + DataDirective(assemblerChoice)
                                                                 : QString();
    const QList<uint> codePoints = text.toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        int code = Windows1252Code(codePoints[i]);
        if (code < 0)
            code = '?';
        // Hex digits are upper case and unpadded: with choice 0, "Hi" gives a tab and "DB $48,$9";
        // characters outside the code page become '?' first.
        line += QLatin1Char('$') + QString::number(PetsciiCode(code), 16).toUpper();
        if (i + 1 < codePoints.size())
            line += QLatin1Char(',');
    }
    return line;
}

bool IsSineParameterLine(const QString &text) {
    if (text.isEmpty())
        return false;
    // QChar::isDigit accepts any Unicode decimal digit, not only 0 to 9.
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char(',') && c != QLatin1Char('.') &&
            c != QLatin1Char('-'))
            return false;
    return true;
}

bool ReadSineParameters(const QString &text, SineParameters *parameters) {
    const QStringList entries = text.split(QLatin1Char(','));
    SineParameters read;
    // split always yields at least one entry, so a wavelength is always read; it and the wave
    // shift are rounded and must fit 16 bits, or false is returned with *parameters unchanged.
    const double wavelength = static_cast<double>(RoundHalfEven(NumericValue(entries.value(0))));
    if (!Fits16(wavelength))
        return false;
    read.Wavelength = static_cast<int>(wavelength);
    // Entries that are missing keep the values of a default SineParameters, and entries after the
    // fifth are ignored.
    if (entries.size() > 1)
        read.Amplitude = NumericValue(entries[1]);
    if (entries.size() > 2)
        read.Shift = NumericValue(entries[2]);
    if (entries.size() > 3) {
        const double waveShift = static_cast<double>(RoundHalfEven(NumericValue(entries[3])));
        if (!Fits16(waveShift))
            return false;
        read.WaveShift = static_cast<int>(waveShift);
    }
    if (entries.size() > 4)
        read.Repeat = NumericValue(entries[4]);
    *parameters = read;
    return true;
}

bool BuildSineTable(const SineParameters &parameters, int assemblerChoice, QString *table) {
    const int wavelength = parameters.Wavelength;
    // A repeat of 0 means one wave.
    const double repeat = parameters.Repeat == 0 ? 1 : parameters.Repeat;
    // The table holds last + 1 values: wavelength 256 with repeat 1 gives last 255, so 256 values.
    const double count = wavelength * repeat - 1;
    if (!std::isfinite(count) || !Fits16(static_cast<double>(RoundHalfEven(count))))
        return false;
    const int last = static_cast<int>(RoundHalfEven(count));
    const QString lineStart = QLatin1Char('\t') + DataDirective(assemblerChoice);
    const double amplitude = parameters.Amplitude;
    // The wave swings by amplitude around amplitude plus shift, so with shift 0 it runs from 0 up
    // to twice the amplitude.
    const double centre = amplitude + parameters.Shift;
    QString text;
    for (int i = 0; i <= last; ++i) {
        const int phase = i + parameters.WaveShift;
        if (!Fits16(phase))
            return false;
        // The 15-digit constant, not the double nearest to pi: tables must come out as they always have.
        const double x = phase * 3.14159265358979 / (wavelength / 2.0);
        // Adding 0.5 before floor rounds halves up: wavelength 256, amplitude 127, shift 0 gives
        // 127 at i 0 and, at i 64 where x is pi/2, floor(127 + 127 + 0.5) = 254, written $FE.
        const double value = std::floor(std::sin(x) * amplitude + centre + 0.5);
        if (!Fits16(value))
            return false;
        // Positions are counted within each wave, so every wave starts a fresh line and a line
        // holds at most 16 values: wavelength 20 puts 16 values on one line and 4 on the next.
        text += (i % wavelength) % 16 == 0 ? lineStart : QStringLiteral(",");
        text += QLatin1Char('$') +
                QStringLiteral("%1").arg(static_cast<int>(value) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        if (((i + 1) % wavelength) % 16 == 0)
            text += QStringLiteral("\r\n");
    }
    // A table that stops mid-line, as a fractional repeat can make it, still ends with CR LF:
    // wavelength 20 with repeat 1.5 ends at i 29.
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");
    *table = text;
    return true;
}

QString SineStatusText(const SineParameters &parameters) {
    // The repeat is not part of the text; amplitude and shift show up to 15 significant digits.
    return QStringLiteral("Generated sine table: ") + QString::number(parameters.Wavelength) + QStringLiteral(", ") +
           QString::number(parameters.Amplitude, 'g', 15) + QStringLiteral(", ") +
           QString::number(parameters.Shift, 'g', 15) + QLatin1Char(',') + QString::number(parameters.WaveShift);
}
