#pragma once

#include <QString>

class Prompts;

// Whether another process holds the file. Linux has no such lock, and the build result appears by
// rename, complete; so the answer is false. A file that cannot be opened is reported.
bool IsFileLocked(const QString &path, Prompts &prompts);

// Source text generators. assemblerChoice picks the data directive: 0 "DB ", 1 "DC.B ", 2 ".DB ",
// any other none.

// The text as a data line of Commodore screen-code bytes: each character's Windows-1252 code
// ("?" for a character outside that code page), small letters and the brackets moved.
QString PetsciiDataLine(const QString &text, int assemblerChoice);

struct SineParameters {
    int Wavelength = 0; // values per period
    double Amplitude = 64;
    double Shift = 0;  // added to every value
    int WaveShift = 0; // phase, in values
    double Repeat = 0; // periods; 0 counts as 1
};

// Not empty, and only digits, blanks, commas, decimal points and minus signs.
bool IsSineParameterLine(const QString &text);
// "L[,A[,S[,W[,R]]]]"; false when the wavelength or the wave shift does not fit 16 bits.
bool ReadSineParameters(const QString &text, SineParameters *parameters);
// Data lines ending in CR LF, a period per line group of at most 16 values; false when a count,
// a phase or a value does not fit 16 bits.
bool BuildSineTable(const SineParameters &parameters, int assemblerChoice, QString *table);
QString SineStatusText(const SineParameters &parameters);
