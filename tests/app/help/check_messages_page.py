#!/usr/bin/env python3
"""Checks that the help's Messages page lists every message a user can meet, with what to do:
each message text of the language file (keys 10000000 to 1FFFFFFF, less the window titles,
labels and file names below) has an entry whose title is the start of the message ("..."
where a number goes in, for a format), followed by a description; and every entry stands for a
message of the file.
Usage: check_messages_page.py <language file> <messages.html>"""
import html.parser
import re
import sys

# Texts of the message range that are no message: a window's caption or title, a label, the
# progress window's texts, the help file's name.
NOT_MESSAGES = {
    0x10000002: "caption of every message box",
    0x10000010: "title of the open dialog",
    0x10000013: "label of the printed page's header",
    0x10000014: "title of the save dialog",
    0x1000001F: "title of the progress window",
    0x10000020: "text of the progress window",
    0x10000021: "the progress window's Cancel button",
    0x10000022: "file name of the help file",
}

ENTRY = re.compile(r'^\s*([0-9A-Fa-f]+)\s*=\s*"((?:[^"\\]|\\.)*)"', re.MULTILINE)


def messages(language_file):
    text = open(language_file, encoding="utf-8-sig").read()
    found = {}
    for key, value in ENTRY.findall(text):
        key = int(key, 16)
        if 0x10000000 <= key <= 0x1FFFFFFF and key not in NOT_MESSAGES:
            value = value.replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")
            # A format shows "..." where a number goes in.
            found[key] = " ".join(re.sub(r"%[-+ #0-9.]*[a-zA-Z]", "...", value).split())
    return found


class Entries(html.parser.HTMLParser):
    """The <dt> titles of the page, each with the text of the <dd> that follows it."""

    def __init__(self):
        super().__init__()
        self.entries = []
        self.inside = None

    def handle_starttag(self, tag, attrs):
        if tag in ("dt", "dd"):
            self.inside = tag
            if tag == "dt":
                self.entries.append(["", ""])

    def handle_endtag(self, tag):
        if tag == self.inside:
            self.inside = None

    def handle_data(self, data):
        if self.inside == "dt":
            self.entries[-1][0] += data
        elif self.inside == "dd" and self.entries:
            self.entries[-1][1] += data


def main():
    wanted = messages(sys.argv[1])
    page = Entries()
    page.feed(open(sys.argv[2], encoding="utf-8").read())
    entries = [(" ".join(t.split()).rstrip(".").strip(), " ".join(d.split())) for t, d in page.entries]
    failures = 0
    passes = 0

    def check(ok, what):
        nonlocal failures, passes
        passes += 1 if ok else 0
        if not ok:
            failures += 1
            print("FAILED:", what)

    check(len(wanted) >= 10, f"the language file holds the messages ({len(wanted)} found)")
    for key, text in sorted(wanted.items()):
        titles = [t for t, d in entries if t and text.startswith(t) and d]
        check(len(titles) == 1, f"message {key:08X} ({text!r}) has one entry with a description")
    for title, description in entries:
        check(any(text.startswith(title) for text in wanted.values()) and len(title) >= 15,
              f"entry {title!r} stands for a message of the language file")
        check(len(description) >= 20, f"entry {title!r} says what to do")

    print(f"messages page: {passes} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
