# Tag starts and ends of pages as Python's html.parser reports them, for comparison with the
# page element index: per file "== PATH", then sorted lines "start LINE:COL NAME" and
# "end LINE:COL" (columns from 1, tabs to the next multiple of 8 plus one). JSP blocks are
# blanked first (html.parser does not know them).
# With --unclosed first: per file "== PATH", then "unclosed LINE:COL NAME" for each start tag
# never closed, the oracle of what a page really leaves open: an end tag closes the most
# recent open start tag of its name and everything opened after it; elements without content
# and those whose end tag may be left out are never open.
import re
import sys
from html.parser import HTMLParser


def blank_jsp(text):
    def blank(m):
        return re.sub(r'[^\r\n]', ' ', m.group(0))
    text = re.sub(r'<%--.*?--%>', blank, text, flags=re.S)
    return re.sub(r'<%.*?%>', blank, text, flags=re.S)


class TagLister(HTMLParser):
    def __init__(self, lines):
        super().__init__(convert_charrefs=True)
        self.lines = lines
        self.out = []

    def place(self):
        line, offset = self.getpos()
        text = self.lines[line - 1] if line - 1 < len(self.lines) else ''
        column = 1
        for ch in text[:offset]:
            column = ((column - 1) // 8 + 1) * 8 + 1 if ch == '\t' else column + 1
        return '%d:%d' % (line, column)

    def handle_starttag(self, tag, attrs):
        self.out.append('start %s %s' % (self.place(), tag))

    def handle_startendtag(self, tag, attrs):
        self.out.append('start %s %s' % (self.place(), tag))

    def handle_endtag(self, tag):
        self.out.append('end %s' % self.place())


VOID = {'area', 'base', 'basefont', 'br', 'col', 'frame', 'hr', 'img', 'input', 'isindex', 'link', 'meta', 'param'}
OPTIONAL_END = {'body', 'colgroup', 'dd', 'dt', 'head', 'html', 'li', 'option', 'p', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr'}


class Unclosed(TagLister):
    def __init__(self, lines):
        super().__init__(lines)
        self.open = []

    def handle_starttag(self, tag, attrs):
        if tag not in VOID and tag not in OPTIONAL_END:
            self.open.append((tag, self.place()))

    def handle_endtag(self, tag):
        for i in range(len(self.open) - 1, -1, -1):
            if self.open[i][0] == tag:
                del self.open[i:]
                return


unclosed = sys.argv[1:2] == ['--unclosed']
for path in sys.argv[2 if unclosed else 1:]:
    with open(path, encoding='utf-8', errors='replace', newline='') as f:
        text = f.read()
    if path.endswith('.jsp'):
        text = blank_jsp(text)
    lister = (Unclosed if unclosed else TagLister)(text.split('\n'))
    lister.feed(text)
    lister.close()
    print('== ' + path)
    if unclosed:
        for tag, place in lister.open:
            print('unclosed %s %s' % (place, tag))
    for line in sorted(lister.out):
        print(line)
