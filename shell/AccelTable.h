#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QList>

// The keyboard-shortcut table as 6-byte ACCEL records: byte 0 the flags, byte 1 padding,
// bytes 2-3 the key (a virtual-key code with FVIRTKEY), bytes 4-5 the command id, both
// little-endian, no header. The profile keeps it in section "RIRedaVudezedaRezozod",
// value "Accelerators".
struct Accel
{
    enum Flags : quint8 { FVIRTKEY = 1, FNOINVERT = 2, FSHIFT = 4, FCONTROL = 8, FALT = 16 };

    quint8 flags = FVIRTKEY;
    quint16 key = 0;
    quint16 command = 0;

    bool operator==(const Accel&) const = default;
};

namespace AccelTable {

inline constexpr const char* ProfileSection = "RIRedaVudezedaRezozod";
inline constexpr const char* ProfileValue = "Accelerators";

// The built-in table (accelerator 127).
QList<Accel> defaults();

QByteArray encode(const QList<Accel>& table);
// Whole records only; a trailing partial record is ignored.
QList<Accel> decode(const QByteArray& bytes);

// The saved table from the profile; false (table untouched) when there is none.
bool load(QList<Accel>& table);
void save(const QList<Accel>& table);

// Virtual key + flags <-> Qt key combination. An unknown key gives an empty sequence.
QKeySequence toKeySequence(const Accel& accel);
// False when the Qt key has no virtual-key code.
bool fromKeySequence(const QKeyCombination& key, quint16 command, Accel& out);

// The command the table binds to a pressed key (Enter of the numeric pad is Enter); 0: none.
quint16 commandOf(const QList<Accel>& table, const QKeyCombination& key);

} // namespace AccelTable
