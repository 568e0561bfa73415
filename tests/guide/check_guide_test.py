#!/usr/bin/python3
"""The guide checker finds the faults a reader would meet, and passes a sound guide."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_guide import check  # noqa: E402

PAGE = '<!DOCTYPE html><html><head><link rel="stylesheet" href="style.css"></head><body>{}</body></html>'


class CheckGuideTest(unittest.TestCase):
    def guide(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for name, content in files.items():
            path = os.path.join(folder.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content if isinstance(content, bytes) else content.encode("utf-8"))
        return folder.name

    def sound(self):
        return {
            "style.css": "body {}",
            "images/a.png": b"\x89PNG small",
            "index.html": PAGE.format('v @PROJECT_VERSION@ <a href="b.html#keys">b</a> <img src="images/a.png">'),
            "b.html": PAGE.format('v @PROJECT_VERSION@ <h2 id="keys">Keys</h2> <a href="index.html">back</a>'),
        }

    def test_a_sound_guide_passes_and_its_built_copy_must_show_the_version(self):
        files = self.sound()
        self.assertEqual(check(self.guide(files), None), [])
        built = {k: v.replace("@PROJECT_VERSION@", "5.8.1") if isinstance(v, str) else v
                 for k, v in files.items()}
        self.assertEqual(check(self.guide(built), "5.8.1"), [])
        faults = check(self.guide(files), "5.8.1")
        self.assertTrue(any("was not replaced" in f for f in faults), faults)
        self.assertTrue(any("does not show the version" in f for f in faults), faults)

    def test_a_page_in_another_language_is_reported(self):
        files = self.sound()
        for name in ("index.html", "b.html"):
            files[name] = files[name].replace("<html>", '<html lang="ja">')
        self.assertEqual(check(self.guide(files), None, "ja"), [])
        files["b.html"] = files["b.html"].replace('lang="ja"', 'lang="en"')
        faults = check(self.guide(files), None, "ja")
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("b.html: the page is not marked as written in 'ja'", faults[0])

    def test_each_broken_reference_is_reported(self):
        cases = [
            ('<img src="images/missing.png">', "no such file"),
            ('<a href="b.html#nowhere">x</a>', "has no anchor 'nowhere'"),
            ('<a href="../outside.html">x</a>', "points outside the guide"),
            ('<a href="https://example.invalid/">x</a>', "links only to its own files"),
            ('<link rel="stylesheet" href="other.css">', "no such file"),
        ]
        for markup, expected in cases:
            with self.subTest(markup=markup):
                files = self.sound()
                files["index.html"] = files["index.html"].replace("</body>", markup + "</body>")
                faults = check(self.guide(files), None)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])

    def test_an_unlinked_page_and_a_large_picture_are_reported(self):
        files = self.sound()
        files["orphan.html"] = PAGE.format("nobody links here")
        files["images/a.png"] = b"\0" * (150 * 1024 + 1)
        faults = check(self.guide(files), None)
        self.assertTrue(any(f.startswith("orphan.html: no link") for f in faults), faults)
        self.assertTrue(any("more than" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
