#pragma once
// Shared helpers: reading numbers from texts, colours from settings, waiting, window placement.

#include <QString>
#include <QtGlobal>

class QWidget;
class SettingsStore;

// The program's title: the window caption and the title of its message boxes.
inline QString ProgramTitle() { return QStringLiteral("Marlinde"); }

// Window geometry is kept in twips; 15 twips are one pixel.
constexpr int TwipsPerPixel = 15;
constexpr int PixelsFromTwips(int twips) { return twips / TwipsPerPixel; }
constexpr int TwipsFromPixels(int pixels) { return pixels * TwipsPerPixel; }

// The leading number of a text: blanks are ignored, reading stops at the first character that
// cannot continue the number; an empty or non-numeric text gives 0.
double NumericValue(const QString &text);
// Nearest integer, halves to the even one.
qint64 RoundHalfEven(double value);
// NumericValue rounded half to even, held within 32 bits.
int NumericInt(const QString &text);

// Red, green and blue from the lowest three bytes of the number; higher bits are dropped.
int ColorFromSetting(qint64 number);

// Returns once more than the given milliseconds have passed, processing window events meanwhile.
void WaitMilliseconds(int milliseconds);

// The window's name prefixes its keys in section "General".
void SaveWindowPlacement(QWidget &window, SettingsStore &store);
void RestoreWindowPlacement(QWidget &window, SettingsStore &store);
