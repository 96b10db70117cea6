"""The scripting examples in examples/, each run as a modder runs it, on a fresh demo game."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import zarbo

ZARBO_CLI = os.environ["ZARBO_CLI"]
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")


class Examples(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zarbo-examples-")
        self.plain = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
        subprocess.run([ZARBO_CLI, "make-demo", self.folder], check=True,
                       stdout=subprocess.DEVNULL, env=self.plain)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_example(self, name, *arguments, environment=None):
        return subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *arguments],
                              capture_output=True, text=True, env=environment)

    def test_border_around_every_level(self):
        done = self.run_example("border.py", self.folder, "12")
        self.assertEqual(done.returncode, 0, done.stderr)
        game = zarbo.Game(self.folder)
        for number, _, _ in game.levels:
            level = game.level(number)
            for x, y in [(0, 0), (120, 0), (239, 30), (5, 59), (0, 33)]:
                self.assertEqual(level.tile(x, y, 1), 12, (number, x, y))
        self.assertEqual(len(os.listdir(os.path.join(self.folder, "ZARBO.history"))), 9)

    def test_border_on_the_editors_level(self):
        level_file = os.path.join(self.folder, "open.zmm")
        subprocess.run([ZARBO_CLI, "--game-folder", self.folder, "export", "4", level_file],
                       check=True, env=self.plain)
        environment = dict(os.environ, ZARBO_LEVEL=level_file, ZARBO_GAME_FOLDER=self.folder)
        done = self.run_example("border.py", environment=environment)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(zarbo.Level.read(level_file).tile(239, 59, 1), 12)

    def test_every_message_as_text(self):
        done = self.run_example("messages.py", self.folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Level 0 (Castle Gate), message 0 at x 8, y 50:", done.stdout)
        self.assertIn("    Welcome to Castle Gate!", done.stdout)

    def test_a_level_drawn_from_a_picture(self):
        picture = os.path.join(EXAMPLES, "castle.txt")
        done = self.run_example("ascii_level.py", self.folder, "3", picture)
        self.assertEqual(done.returncode, 0, done.stderr)
        level = zarbo.Game(self.folder).level(3)
        self.assertEqual(level.tile(0, 0, 1), 12)
        self.assertEqual(level.tile(8, 7, 1), 40)
        self.assertEqual(level.tile(1, 1, 1), 255)
        self.assertEqual(level.start, (3, 2))
        self.assertEqual(level[12, 3].code, 0)  # a ruby

    def test_house_rules(self):
        clean = self.run_example("house_rules.py", self.folder)
        self.assertEqual(clean.returncode, 0, clean.stdout + clean.stderr)
        self.assertIn("0 breaches", clean.stdout)
        level = zarbo.Game(self.folder).level(1)
        level.place_message(30, 30, 7)
        level.place_switch(15, 40, 40)
        level.save()
        broken = self.run_example("house_rules.py", self.folder)
        self.assertEqual(broken.returncode, 1)
        self.assertIn("1 (Great Hall): message 7 at x 30, y 30 has no text", broken.stdout)
        self.assertIn("1 (Great Hall): switch group 15 has switches but no target area",
                      broken.stdout)


if __name__ == "__main__":
    unittest.main()
