# Tag starts and ends of pages as Python's html.parser reports them, for comparison with the
# page element index: per file "== PATH", then sorted lines "start LINE:COL NAME" and
# "end LINE:COL" (columns from 1, tabs to the next multiple of 8 plus one). JSP blocks are
# blanked first (html.parser does not know them).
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


for path in sys.argv[1:]:
    with open(path, encoding='utf-8', errors='replace', newline='') as f:
        text = f.read()
    if path.endswith('.jsp'):
        text = blank_jsp(text)
    lister = TagLister(text.split('\n'))
    lister.feed(text)
    lister.close()
    print('== ' + path)
    for line in sorted(lister.out):
        print(line)
