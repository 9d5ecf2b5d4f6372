/*
 * Translates keyboard shortcuts between three forms: the 6-byte records of the profile, Accel
 * values in memory and Qt key combinations. load and save pass the bytes through decode and
 * encode, while toKeySequence and fromKeySequence map keys over kKeys and a few arithmetic ranges.
 * commandOf turns a key press into an Accel first, so the lookup compares virtual-key codes and
 * flags rather than Qt keys. The functions keep no state; the table belongs to the caller.
 */
#include "shell/AccelTable.h"

#include "shell/AppProfile.h"

#include <QHash>

namespace {

// The rows are plain integers; defaults() narrows them to the field widths of Accel.
struct DefaultAccel
{
    int flags;
    int key;
    int command;
};

const DefaultAccel kDefaults[] = {
#include "resources/Accelerators127.inc"
};

// Both directions search the list from the front, and a Qt key may stand beside two codes:
// Key_Minus has 0x6D and 0xBD.
struct KeyPair
{
    quint16 vk;
    Qt::Key key;
};

// Virtual-key codes that differ from their character, as stored in saved tables.
const KeyPair kKeys[] = {
    { 0x08, Qt::Key_Backspace }, { 0x09, Qt::Key_Tab }, { 0x0D, Qt::Key_Return }, { 0x1B, Qt::Key_Escape },
    { 0x20, Qt::Key_Space }, { 0x21, Qt::Key_PageUp }, { 0x22, Qt::Key_PageDown }, { 0x23, Qt::Key_End },
    { 0x24, Qt::Key_Home }, { 0x25, Qt::Key_Left }, { 0x26, Qt::Key_Up }, { 0x27, Qt::Key_Right },
    { 0x28, Qt::Key_Down }, { 0x2D, Qt::Key_Insert }, { 0x2E, Qt::Key_Delete }, { 0x13, Qt::Key_Pause },
    { 0x6A, Qt::Key_multiply }, { 0x6B, Qt::Key_Plus }, { 0x6D, Qt::Key_Minus }, { 0x6F, Qt::Key_Slash },
    { 0xBA, Qt::Key_Semicolon }, { 0xBB, Qt::Key_Equal }, { 0xBC, Qt::Key_Comma }, { 0xBD, Qt::Key_Minus },
    { 0xBE, Qt::Key_Period }, { 0xBF, Qt::Key_Slash }, { 0xC0, Qt::Key_QuoteLeft }, { 0xDB, Qt::Key_BracketLeft },
    { 0xDC, Qt::Key_Backslash }, { 0xDD, Qt::Key_BracketRight }, { 0xDE, Qt::Key_Apostrophe },
};

Qt::Key vkToQt(quint16 vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return Qt::Key(vk);
    // F1 to F24 are consecutive in both numberings: 0x74 is four past 0x70 and gives F5.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key(Qt::Key_F1 + (vk - 0x70));
    // Numeric-pad digits become plain digits: 0x65 gives Key_5, which qtToVk turns into 0x35, not
    // back into 0x65.
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key(Qt::Key_0 + (vk - 0x60));
    for (const KeyPair& p : kKeys)
        if (p.vk == vk)
            return p.key;
    return Qt::Key_unknown;
}

quint16 qtToVk(Qt::Key key)
{
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return quint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return quint16(0x70 + (key - Qt::Key_F1));
    if (key == Qt::Key_Enter)
        return 0x0D;
    // The OEM codes win over the numeric pad for "-" and "/" (the keys the table names).
    for (const KeyPair& p : kKeys)
        if (p.key == key && p.vk >= 0xBA)
            return p.vk;
    // What is left are the codes below 0xBA, such as the 0x6B of Key_Plus.
    for (const KeyPair& p : kKeys)
        if (p.key == key)
            return p.vk;
    return 0;
}

} // namespace

QList<Accel> AccelTable::defaults()
{
    QList<Accel> table;
    for (const DefaultAccel& d : kDefaults)
        table.append(Accel{ quint8(d.flags), quint16(d.key), quint16(d.command) });
    return table;
}

// Ctrl+F, flags 9 and key 0x46, with command 0x1234 becomes the bytes 09 00 46 00 34 12.
QByteArray AccelTable::encode(const QList<Accel>& table)
{
    QByteArray bytes;
    bytes.reserve(table.size() * 6);
    for (const Accel& a : table) {
        bytes.append(char(a.flags));
        bytes.append(char(0));
        bytes.append(char(a.key & 0xFF));
        bytes.append(char(a.key >> 8));
        bytes.append(char(a.command & 0xFF));
        bytes.append(char(a.command >> 8));
    }
    return bytes;
}

QList<Accel> AccelTable::decode(const QByteArray& bytes)
{
    QList<Accel> table;
    // Read as unsigned: a plain char may be signed, and a byte of 0x80 or more would then spoil
    // the combined value by sign extension.
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    // With 14 bytes, records start at 0 and 6; at 12 the test 18 <= 14 ends the loop.
    for (qsizetype i = 0; i + 6 <= bytes.size(); i += 6) {
        Accel a;
        a.flags = p[i];
        a.key = quint16(p[i + 2] | (p[i + 3] << 8));
        a.command = quint16(p[i + 4] | (p[i + 5] << 8));
        table.append(a);
    }
    return table;
}

bool AccelTable::load(QList<Accel>& table)
{
    const QString section = QLatin1String(ProfileSection);
    const QString name = QLatin1String(ProfileValue);
    // Tells a missing value from a stored empty one: the latter returns true and leaves the table
    // empty.
    if (!AppProfile::contains(section, name))
        return false;
    table = decode(AppProfile::binaryValue(section, name));
    return true;
}

void AccelTable::save(const QList<Accel>& table)
{
    AppProfile::setValue(QLatin1String(ProfileSection), QLatin1String(ProfileValue), encode(table));
}

QKeySequence AccelTable::toKeySequence(const Accel& accel)
{
    // Without FVIRTKEY the key is a character. Qt names letter keys by the capital, so 'a' (0x61)
    // becomes Key_A (0x41). The modifier flags are not looked at here.
    if (!(accel.flags & Accel::FVIRTKEY))
        return accel.key ? QKeySequence(QKeyCombination(Qt::Key(QChar(accel.key).toUpper().unicode()))) : QKeySequence();
    const Qt::Key key = vkToQt(accel.key);
    if (key == Qt::Key_unknown)
        return QKeySequence();
    Qt::KeyboardModifiers mods;
    if (accel.flags & Accel::FSHIFT)
        mods |= Qt::ShiftModifier;
    if (accel.flags & Accel::FCONTROL)
        mods |= Qt::ControlModifier;
    if (accel.flags & Accel::FALT)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, key));
}

quint16 AccelTable::commandOf(const QList<Accel>& table, const QKeyCombination& key)
{
    Accel pressed;
    if (!fromKeySequence(key, 0, pressed))
        return 0;
    // FNOINVERT stays out of the comparison. The three modifiers must agree exactly, so
    // Ctrl+Shift+S does not find an entry for Ctrl+S; of duplicate entries the first wins.
    constexpr quint8 modifiers = Accel::FSHIFT | Accel::FCONTROL | Accel::FALT;
    for (const Accel& accel : table)
        if ((accel.flags & Accel::FVIRTKEY) && accel.key == pressed.key
            && (accel.flags & modifiers) == (pressed.flags & modifiers))
            return accel.command;
    return 0;
}

// Leaves out untouched on failure. Shift, Control and Alt are carried over; other modifiers, such
// as Meta, are dropped.
bool AccelTable::fromKeySequence(const QKeyCombination& key, quint16 command, Accel& out)
{
    const quint16 vk = qtToVk(key.key());
    if (vk == 0)
        return false;
    out.flags = Accel::FVIRTKEY;
    if (key.keyboardModifiers() & Qt::ShiftModifier)
        out.flags |= Accel::FSHIFT;
    if (key.keyboardModifiers() & Qt::ControlModifier)
        out.flags |= Accel::FCONTROL;
    if (key.keyboardModifiers() & Qt::AltModifier)
        out.flags |= Accel::FALT;
    out.key = vk;
    out.command = command;
    return true;
}
