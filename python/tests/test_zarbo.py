"""The zarbo module as scripts use it, on a fresh copy of the demo game for each test."""

import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import zarbo

ZARBO_CLI = os.environ["ZARBO_CLI"]


class DemoGame(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zarbo-test-")
        # zarbo-cli carries its own sanitizer runtime in the sanitizer build: none preloaded.
        plain = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
        subprocess.run([ZARBO_CLI, "make-demo", self.folder], check=True,
                       stdout=subprocess.DEVNULL, env=plain)
        self.game = zarbo.Game(self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def archive_bytes(self):
        with open(os.path.join(self.folder, "ZARBO.DAT"), "rb") as archive:
            return archive.read()


class PaintingAndObjects(DemoGame):
    def test_tiles_painted_read_back_and_undo_by_name(self):
        level = self.game.level(2)
        before = list(level[5, 5])
        level.set_tile(5, 5, 1, 42)
        level.paint(10, 10, 3, 4, 0, 9)
        self.assertEqual(level.tile(5, 5, 1), 42)
        self.assertEqual(level[11, 12].background, 9)
        self.assertEqual(level.history[-2:], ["Paint 1 cell (foreground)", "Paint 12 cells (background)"])
        self.assertEqual(level.undo(), "Paint 12 cells (background)")
        self.assertEqual(level.undo(), "Paint 1 cell (foreground)")
        self.assertEqual(list(level[5, 5]), before)
        self.assertEqual(level.redo_name, "Paint 1 cell (foreground)")
        self.assertEqual(level.redo(), "Paint 1 cell (foreground)")
        self.assertIsNone(level.redo() and level.redo())

    def test_fill_and_pattern(self):
        level = self.game.level(0)
        level.paint(0, 0, 240, 60, 2, 255)
        level.fill(100, 30, 2, 7)
        self.assertTrue(all(level.tile(x, 20, 2) == 7 for x in range(240)))
        level.set_pattern([[1, 2], [3, 4]])
        level.paint_pattern(0, 0, 4, 2, 2)
        self.assertEqual([level.tile(x, 0, 2) for x in range(4)], [1, 2, 1, 2])
        self.assertEqual([level.tile(x, 1, 2) for x in range(4)], [3, 4, 3, 4])

    def test_objects_reach_their_tables(self):
        level = self.game.level(1)
        level.place_teleport(9, 20, 20, "start")
        level.place_teleport(9, 40, 20, "target")
        level.place_switch(20, 30, 30, up=True)
        level.set_switch_target(20, 50, 40, 52, 45, inserts_walls=True)
        level.place_wall_trigger("remove", 24, 60, 30, key=2)
        level.set_wall_target("remove", 24, 61, 30, 62, 33)
        level.place_monster_trigger(70, 50, 249)
        level.place_item(75, 50, 3)
        level.start = (4, 40)
        level.place_message(80, 50, 9)
        level.set_message(9, "Crème brûlée\nsecond line")
        self.assertEqual(level.teleports[9]["start"], (20, 20))
        self.assertEqual(level.teleports[9]["target"], (40, 20))
        group = level.switch_groups[20]
        self.assertEqual(group["switches"], [(30, 30, "up")])
        self.assertEqual(group["target"], (50, 40, 52, 45))
        self.assertTrue(group["inserts_walls"])
        self.assertEqual(level.remove_walls[24]["key"], 2)
        self.assertEqual(level.remove_walls[24]["target"], (61, 30, 62, 33))
        self.assertEqual(level.start, (4, 40))
        self.assertEqual(level.message(9), "Crème brûlée\nsecond line")
        self.assertEqual(level.messages[9]["position"], (80, 50))
        self.assertEqual(level[75, 50].code, 3)
        self.assertIn("Message 9 text", level.history)
        used = [t["number"] for t in level.monster_types if t["used"]]
        level.place_monster(71, 49, used[0], 249)
        self.assertEqual(level.monster_triggers[249]["monsters"], [(71, 49, used[0])])
        level.erase_object(71, 49)
        self.assertEqual(level.monster_triggers[249]["monsters"], [])

    def test_check_stats_diff_and_pictures(self):
        level = self.game.level(3)
        other = self.game.level(3)
        self.assertIsInstance(level.stats["points"], int)
        other.paint(0, 0, 2, 1, 0, 5)
        self.assertTrue(any("background" in line for line in level.diff(other)))
        level.place_monster_trigger(10, 10, 200)
        self.assertTrue(any(f.grade == "warning" for f in level.check()))
        picture = os.path.join(self.folder, "level.png")
        level.render(picture, scale=1)
        with open(picture, "rb") as png:
            self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n")


class SavingAndFiles(DemoGame):
    def test_save_and_reopen(self):
        level = self.game.level(4)
        level.paint(0, 0, 5, 5, 1, 77)
        level.save()
        again = zarbo.Game(self.folder).level(4)
        self.assertEqual(again.tile(4, 4, 1), 77)
        history = os.path.join(self.folder, "ZARBO.history", "4")
        self.assertEqual(len(os.listdir(history)), 1, "the slot replaced is kept")

    def test_a_slot_changed_on_disk_is_not_overwritten(self):
        mine = self.game.level(5)
        theirs = zarbo.Game(self.folder).level(5)
        theirs.paint(0, 0, 1, 1, 0, 1)
        theirs.save()
        written = self.archive_bytes()
        mine.paint(0, 0, 1, 1, 0, 2)
        with self.assertRaises(zarbo.SlotChangedError):
            mine.save()
        self.assertEqual(self.archive_bytes(), written)

    def test_map_files_written_and_read(self):
        level = self.game.level(6)
        level.paint(3, 3, 1, 1, 0, 11)
        path = os.path.join(self.folder, "six.zmm")
        level.write(path)
        read = zarbo.Level.read(path, self.game)
        self.assertIsNone(read.number)
        self.assertEqual(read.tileset, level.tileset)
        self.assertEqual(read.tile(3, 3, 0), 11)
        self.assertEqual(level.diff(read), [])
        read.paint(0, 0, 1, 1, 0, 12)
        read.write()
        self.assertEqual(zarbo.Level.read(path).tile(0, 0, 0), 12)

    def test_find_replace_and_remap(self):
        found = self.game.find("item=0", levels=[0, 1])
        self.assertTrue(found)
        self.assertTrue(all(level in (0, 1) for level, _, _, _ in found))
        before = self.archive_bytes()
        self.game.replace("item=0", "item=1", levels=0, dry_run=True)
        self.assertEqual(self.archive_bytes(), before)
        changed = self.game.replace("item=0", "item=1", levels=0)
        self.assertGreater(changed[0][1], 0)
        self.assertFalse(self.game.find("item=0", levels=0))
        self.game.remap(0, {25: 26})
        self.assertFalse(self.game.find("bg=25", levels=[0, 1, 2]))

    def test_a_save_cut_short_leaves_the_archive_whole(self):
        before = self.archive_bytes()
        script = (
            "import resource, signal, sys, zarbo\n"
            "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
            "resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))\n"
            "level = zarbo.Game(sys.argv[1]).level(0)\n"
            "level.paint(0, 0, 10, 10, 0, 3)\n"
            "try:\n"
            "    level.save()\n"
            "except OSError as error:\n"
            "    print('refused:', error)\n"
            "    sys.exit(3)\n"
        )
        done = subprocess.run([sys.executable, "-c", script, self.folder], capture_output=True,
                              text=True)
        self.assertEqual(done.returncode, 3, done.stdout + done.stderr)
        self.assertEqual(self.archive_bytes(), before)
        self.assertEqual([name for name in os.listdir(self.folder) if name.startswith(".")
                          or name.endswith(".tmp")], [])


class Errors(DemoGame):
    def test_bad_arguments_are_value_errors_with_the_reason(self):
        level = self.game.level(0)
        cases = [
            (lambda: level.set_tile(240, 0, 0, 1), "outside the level"),
            (lambda: level.set_tile(0, 0, 3, 1), "layer 3"),
            (lambda: level.set_tile(0, 0, 0, 256), "tile 256"),
            (lambda: level.paint(0, 0, 0, 1, 0, 1), "at least 1 x 1"),
            (lambda: level.place_teleport(10, 1, 1), "teleport 10"),
            (lambda: level.place_wall_trigger("sideways", 0, 1, 1), "insert"),
            (lambda: level.set_message(0, "x" * 51), "50"),
            (lambda: self.game.level(99), "no level 99"),
            (lambda: self.game.find("bogus=1"), "bogus"),
        ]
        for call, words in cases:
            with self.subTest(words=words):
                with self.assertRaises(ValueError) as raised:
                    call()
                self.assertIn(words, str(raised.exception))

    def test_files_that_cannot_be_read_are_os_errors(self):
        with self.assertRaises(OSError):
            zarbo.Level.read(os.path.join(self.folder, "missing.zmm"))
        with self.assertRaises(OSError):
            zarbo.Game(os.path.join(self.folder, "nowhere"))
        not_a_map = os.path.join(self.folder, "ZARBO.DAT")
        with self.assertRaises(OSError):
            zarbo.Level.read(not_a_map)

    def test_help_reads_well(self):
        self.assertIn("Every change is one undo step", zarbo.__doc__)
        self.assertIn("SlotChangedError", zarbo.Level.save.__doc__)


if __name__ == "__main__":
    unittest.main()
