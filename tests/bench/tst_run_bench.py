#!/usr/bin/env python3
"""The start figure of `make bench` times only starts that painted their first frame and exited 0."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench"))
import run_bench  # noqa: E402


class StartTiming(unittest.TestCase):
    def setUp(self):
        run_bench.failed_starts.clear()
        self.dir = tempfile.TemporaryDirectory()
        self.count = os.path.join(self.dir.name, "count")

    def tearDown(self):
        self.dir.cleanup()

    def program(self, script):
        path = os.path.join(self.dir.name, "prog")
        with open(path, "w") as f:
            f.write("#!/bin/sh\nn=$(cat '%s' 2>/dev/null || echo 0); n=$((n+1)); echo $n > '%s'\n%s\n"
                    % (self.count, self.count, script))
        os.chmod(path, 0o755)
        return [path]

    def starts(self):
        with open(self.count) as f:
            return int(f.read())

    def test_failed_starts_are_started_again_and_not_timed(self):
        # Aborts twice within milliseconds (a refused display), then paints slowly and exits 0.
        prog = self.program('[ $n -le 2 ] && kill -ABRT $$\nsleep 0.3\necho first-frame')
        ms = run_bench.start_ms(prog, dict(os.environ))
        self.assertEqual(self.starts(), 3)
        self.assertGreaterEqual(ms, 300.0)
        self.assertEqual(len(run_bench.failed_starts["prog"]), 2)
        self.assertTrue(all(code < 0 for code in run_bench.failed_starts["prog"]))

    def test_a_start_without_its_first_frame_or_with_an_error_does_not_count(self):
        for script in ("exit 0", "echo first-frame; exit 1", "echo first-frame; kill -SEGV $$"):
            with self.subTest(script=script):
                run_bench.failed_starts.clear()
                if os.path.exists(self.count):
                    os.remove(self.count)
                with self.assertRaises(SystemExit):
                    run_bench.start_ms(self.program(script), dict(os.environ), attempts=3)
                self.assertEqual(self.starts(), 3)
                self.assertEqual(len(run_bench.failed_starts["prog"]), 3)


if __name__ == "__main__":
    unittest.main()
