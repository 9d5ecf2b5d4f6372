#include "editors/MarkupTriggers.h"

#include "editors/MarkupHelpers.h"

namespace MarkupTriggers {

namespace {

int styleAt(const MarkupTriggerContext& context, int position)
{
    if (!context.view || position < 0)
        return -1;
    return int(context.view->SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, position)) & 0xFF;
}

} // namespace

bool IsClientScript(int style)
{
    return style >= ClientScriptFirst && style <= ClientScriptLast;
}

bool IsServerScript(int style)
{
    return style >= ServerScriptFirst && style <= ServerScriptLast;
}

bool IsScript(int style)
{
    return IsClientScript(style) || IsServerScript(style);
}

bool IsHtmlCodeStyle(int style)
{
    switch (style) {
    case 40: case 41: case 45: case 46: case 47: case 50: case 55: case 56: case 60: case 61: case 62: case 65: return true;
    default: return false;
    }
}

bool IsJspCodeStyle(int style)
{
    return style == StyleJspBlock || IsHtmlCodeStyle(style);
}

bool IsMarkupStopStyle(int style)
{
    return style < 0 || style == 51 || style == 66;
}

bool IsMarkupCommentStyle(int style)
{
    return style == StyleComment || style == 42 || style == 43 || style == 57 || style == 58;
}

bool IsJspCommentStyle(int style)
{
    return style == StyleJspComment || IsMarkupCommentStyle(style);
}

bool IsClientScriptStyle(const MarkupTriggerContext& context, int position)
{
    return IsClientScript(styleAt(context, position));
}

bool IsMarkupStyle(const MarkupTriggerContext& context, int position)
{
    const int style = styleAt(context, position);
    return style >= 0 && style < FirstScriptStyle;
}

bool IsMarkupCompletionSuppressed(int offset, int position, const MarkupTriggerContext& context, bool forAttributes)
{
    const int s = styleAt(context, position + offset);
    if (s >= FirstScriptStyle)
        return true;
    const int e = styleAt(context, position - 1);
    // Inside a string or a comment.
    if (s == e && MarkupHelpers::MarkupSkipStyle(s))
        return true;
    switch (s) {
    case StyleJspBlock:
    case StyleQuestion:
    case StyleSgml: return !(e != s && e >= 0 && e < FirstScriptStyle && (e != StyleJspDirective || forAttributes));
    case StyleJspDirective: return !forAttributes;
    case StyleCData: return e == StyleCData;
    default: return false;
    }
}

} // namespace MarkupTriggers
