# Start tags that Python's html.parser sees never closed, as the oracle of what an HTML page
# really leaves open: per file "== PATH", then "unclosed LINE:COL NAME" (columns from 1, tabs
# to the next multiple of 8 plus one). An end tag closes the most recent open start tag of its
# name and everything opened after it; elements without content and the elements whose end
# tag may be left out are never open.
import sys
from html.parser import HTMLParser

VOID = {'area', 'base', 'basefont', 'br', 'col', 'frame', 'hr', 'img', 'input', 'isindex', 'link', 'meta', 'param'}
OPTIONAL_END = {'body', 'colgroup', 'dd', 'dt', 'head', 'html', 'li', 'option', 'p', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr'}


class Unclosed(HTMLParser):
    def __init__(self, lines):
        super().__init__(convert_charrefs=True)
        self.lines = lines
        self.open = []

    def place(self):
        line, offset = self.getpos()
        text = self.lines[line - 1] if line - 1 < len(self.lines) else ''
        column = 1
        for ch in text[:offset]:
            column = ((column - 1) // 8 + 1) * 8 + 1 if ch == '\t' else column + 1
        return '%d:%d' % (line, column)

    def handle_starttag(self, tag, attrs):
        if tag not in VOID and tag not in OPTIONAL_END:
            self.open.append((tag, self.place()))

    def handle_endtag(self, tag):
        for i in range(len(self.open) - 1, -1, -1):
            if self.open[i][0] == tag:
                del self.open[i:]
                return


for path in sys.argv[1:]:
    with open(path, encoding='utf-8', errors='replace', newline='') as f:
        text = f.read()
    parser = Unclosed(text.split('\n'))
    parser.feed(text)
    parser.close()
    print('== ' + path)
    for tag, place in parser.open:
        print('unclosed %s %s' % (place, tag))
