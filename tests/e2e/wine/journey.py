#!/usr/bin/env python3
"""The Windows build under Wine, played as a person plays it.

On a private Xvfb display with openbox, in a Wine prefix made here from nothing: first
backend_checks.exe (the win32 backend and hook.dll on their own), then, with two Wine notepads as
the windows to play in:
  1. Enter with no player: the start is refused with a message box, the menu stays.
  2. A player is added through Player Select and Add Player with the keyboard, and selected.
  3. Both capture icons are dragged onto the notepads' title bars and each capture confirmed.
  4. Enter starts a run: a key ends the wait, and after the countdown the keys shown in the
     BottomWindow's title are typed until 100 hits; where they begin with a kana that an input
     method also takes in another spelling (SYA for SHA, TU for TSU, XN for N, ...), that
     spelling is typed instead, and each of its keys must be a hit that the title follows.
  5. "Finish" is closed; the roster and the record file are checked byte for byte and both
     notepads have their own titles back. "R e s u l t", then 履歴 opens the History window of
     the run; its picture is drawn, and 閉じる goes back to Result.
  6. A second run is ended with Escape: both titles are given back and brimet exits with 0.
  7. brimet is started again; a second copy started in the same folder says that the game runs
     there already and exits with 0, leaving dat as it was.
  8. Two more notepads are started and captured, and a third run is ended by the end of the
     session (wineboot --end-session): both notepads show their own titles again before the
     session takes them, and the title journal is gone.

Before the journey, brimet.exe with an unknown option shows its usage and ends with 2.

Usage: journey.py BUILD_DIR WORK_DIR   (BUILD_DIR holds backend_checks.exe, hook.dll and
       brimet-windows.zip from scripts/package-windows.sh)
Every process started here is stopped here, by its own id; on a failure the log of each step
and a screenshot are left in WORK_DIR.
"""
import datetime
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_DIR = "/usr/lib/wine"  # Debian keeps wine64 and wineserver off PATH
PLAYER = "taro"
TOP_FILE, BOTTOM_FILE = "top.txt", "bottom.txt"


class Failure(Exception):
    pass


class Session:
    def __init__(self, build_dir, work_dir):
        self.build = os.path.abspath(build_dir)
        self.work = os.path.abspath(work_dir)
        self.prefix = os.path.join(self.work, "prefix")
        self.play = os.path.join(self.work, "play")
        self.shots = os.path.join(self.work, "shots")
        self.log_path = os.path.join(self.work, "journey.log")
        self.processes = []  # (name, Popen), stopped in reverse order
        self.display = None
        self.env = None
        self.log = None
        self.brimet = None
        self.shown_record = None

    # -- output -------------------------------------------------------------------------------

    def note(self, text):
        line = "[%6.1fs] %s" % (time.monotonic() - self.started, text)
        print(line, flush=True)
        self.log.write(line + "\n")
        self.log.flush()

    def screenshot(self, name):
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    # -- processes ----------------------------------------------------------------------------

    def start(self, name, argv, cwd=None):
        out = open(os.path.join(self.work, name + ".out"), "wb")
        process = subprocess.Popen(argv, cwd=cwd, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        self.processes.append((name, process))
        self.note("started %s (pid %d)" % (name, process.pid))
        return process

    def run(self, argv, timeout=60, cwd=None, check=True):
        result = subprocess.run(argv, cwd=cwd, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(argv), result.returncode,
                                                  result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    def stop(self, process):
        if process.poll() is not None:
            return
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=10)

    def stop_all(self):
        # The Wine programs, then wineserver, then the window manager, then the X server.
        for name, process in reversed(self.processes):
            if name not in ("xvfb", "openbox"):
                self.stop(process)
        if self.env is not None and os.path.isdir(self.prefix):
            subprocess.run([os.path.join(WINE_DIR, "wineserver"), "-k"], env=self.env, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        for name in ("openbox", "xvfb"):
            for started, process in self.processes:
                if started == name:
                    self.stop(process)

    # -- waiting ------------------------------------------------------------------------------

    def wait_for(self, what, condition, timeout=30.0, interval=0.05):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out after %.0fs waiting for %s" % (timeout, what))
            time.sleep(interval)

    # -- X helpers ----------------------------------------------------------------------------

    def find_windows(self, name):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
                                capture_output=True, timeout=10)
        return [int(w) for w in result.stdout.split()]

    def wait_window(self, name, timeout=30.0):
        return self.wait_for("a window named %r" % name, lambda: (self.find_windows(name) or [None])[0],
                             timeout)

    def wait_gone(self, name, timeout=30.0):
        self.wait_for("no window named %r" % name, lambda: not self.find_windows(name), timeout)

    def title(self, window):
        out = subprocess.run(["xprop", "-id", str(window), "_NET_WM_NAME"], env=self.env,
                             capture_output=True, timeout=10).stdout.decode("utf-8", errors="replace")
        if "=" not in out:
            return None
        value = out.split("=", 1)[1].strip()
        if value.startswith('"') and value.endswith('"'):
            value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        return value

    def geometry(self, window):
        out = self.run(["xwininfo", "-id", str(window)])
        fields = {}
        for line in out.splitlines():
            if ":" in line:
                key, value = line.strip().split(":", 1)
                fields[key.strip()] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def window_text(self, caption, control=None):
        """What the box or dialog titled `caption` shows: one control's text, or all its texts."""
        argv = [os.path.join(WINE_DIR, "wine64"), os.path.join(self.work, "checks", "window_text.exe"), caption]
        if control is not None:
            argv.append(str(control))
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=60)
        if result.returncode != 0:
            raise Failure("no window %r%s to read" % (caption, "" if control is None else " control %d" % control))
        return result.stdout.decode("utf-8", errors="replace").replace("\r", "")

    def expect_text(self, caption, expected, control=None):
        shown = self.window_text(caption, control)
        if shown != expected:
            raise Failure("%r shows %r, expected %r" % (caption, shown, expected))

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
        self.run(["xdotool", "windowfocus", "--sync", str(window)], check=False)

    def close_box_and_expect_exit(self, box, process, expected, what):
        """Answers `box` with Enter; `process` must then end with status `expected`."""
        self.activate(box)
        self.key("Return")
        code = process.wait(timeout=30)
        if code != expected:
            raise Failure("%s exited with %d" % (what, code))

    def key(self, *names):
        self.run(["xdotool", "key", "--delay", "60"] + list(names))

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "80", text])

    def click(self, x, y):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        self.run(["xdotool", "click", "1"])

    def drag(self, start, end):
        self.run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1])])
        self.run(["xdotool", "mousedown", "1"])
        steps = 8
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        self.run(["xdotool", "mouseup", "1"])

    # -- the journey --------------------------------------------------------------------------

    def setup_display(self):
        # Xvfb picks a free display itself and names it on a pipe once it accepts clients.
        reader, writer = os.pipe()
        out = open(os.path.join(self.work, "xvfb.out"), "wb")
        process = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1024x768x24",
                                    "-nolisten", "tcp"], stdout=out, stderr=subprocess.STDOUT,
                                   pass_fds=(writer,), start_new_session=True)
        self.processes.append(("xvfb", process))
        os.close(writer)
        with os.fdopen(reader) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
        self.note("started xvfb on %s (pid %d)" % (self.display, process.pid))
        self.start("openbox", ["openbox"])
        self.wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), timeout=30)

    def setup_prefix(self):
        self.note("creating the Wine prefix")
        self.run([os.path.join(WINE_DIR, "wine64"), "wineboot.exe", "--init"], timeout=180)
        self.run([os.path.join(WINE_DIR, "wineserver"), "-w"], timeout=180)
        settings = os.path.join(self.work, "prefix.reg")
        with open(settings, "wb") as f:
            f.write(PREFIX_SETTINGS.encode("utf-16"))
        self.run([os.path.join(WINE_DIR, "wine64"), "regedit.exe", "/S", settings], timeout=120)
        fonts = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        for folder in ("/usr/share/wine/fonts", "/usr/share/fonts/opentype/ipafont-gothic"):
            for name in os.listdir(folder):
                if name.endswith(".ttf"):
                    shutil.copy(os.path.join(folder, name), fonts)
        self.run([os.path.join(WINE_DIR, "wineserver"), "-w"], timeout=120)

    def backend_checks(self):
        """backend_checks.exe: the backend and hook.dll on Win32 itself, before the journey."""
        self.note("backend checks")
        folder = os.path.join(self.work, "checks")
        os.makedirs(folder)
        for name in ("backend_checks.exe", "hook.dll", "window_text.exe"):
            shutil.copy(os.path.join(self.build, name), folder)
        result = subprocess.run([os.path.join(WINE_DIR, "wine64"), os.path.join(folder, "backend_checks.exe")],
                                cwd=folder, env=self.env, capture_output=True, timeout=180)
        output = result.stdout.decode("utf-8", errors="replace").replace("\r", "")
        self.log.write(output)
        if result.returncode != 0:
            raise Failure("backend checks failed (%d):\n%s" % (result.returncode, output))

    def setup_play_folder(self):
        # The game is played from the zip a Windows user gets: brimet.exe, hook.dll, word/, dat/.
        archive = os.path.join(self.build, "brimet-windows.zip")
        with zipfile.ZipFile(archive) as packed:
            packed.extractall(self.work)
        os.rename(os.path.join(self.work, "brimet"), self.play)
        for name in ("brimet.exe", "hook.dll", "word", "dat"):
            if not os.path.exists(os.path.join(self.play, name)):
                raise Failure("the zip holds no %s" % name)
        if os.listdir(os.path.join(self.play, "dat")):
            raise Failure("the zip's dat folder is not empty")
        for name in (TOP_FILE, BOTTOM_FILE):
            with open(os.path.join(self.play, name), "w") as f:
                f.write("")

    def start_notepads(self, names=(TOP_FILE, BOTTOM_FILE)):
        windows = []
        for name, place in zip(names, ((360, 60), (360, 360))):
            if not os.path.exists(os.path.join(self.play, name)):
                open(os.path.join(self.play, name), "w").close()
            self.start("notepad-" + name, [os.path.join(WINE_DIR, "wine64"), "notepad.exe", name], cwd=self.play)
            window = self.wait_window("^%s - Notepad$" % name, timeout=120)
            self.run(["xdotool", "windowsize", "--sync", str(window), "520", "220"], check=False)
            self.run(["xdotool", "windowmove", "--sync", str(window), str(place[0]), str(place[1])], check=False)
            self.wait_for("%s at its place" % name, lambda: self.geometry(window)[:2] == place, timeout=15)
            windows.append(window)
        return windows

    def start_brimet(self):
        self.brimet = self.start("brimet", [os.path.join(WINE_DIR, "wine64"), os.path.join(self.play, "brimet.exe")],
                                 cwd=self.play)
        window = self.wait_window("^brimet$", timeout=120)
        # The first paint makes the client area 300 by 400: wait for the frame around it.
        self.wait_for("the menu at its size", lambda: self.geometry(window)[2] >= 300 and self.geometry(window)[3] > 400,
                      timeout=30)
        return window

    def client_origin(self, window):
        # Wine draws the frame itself (Decorated=N): the X window is the whole frame.
        x, y, width, height = self.geometry(window)
        border = (width - 300) // 2
        return x + border, y + height - 400 - border

    def caption_point(self, window):
        x, y, width, _ = self.geometry(window)
        return x + width // 2, y + 10

    def refused_start(self, menu):
        self.note("Enter with no player")
        self.activate(menu)
        self.key("Return")
        box = self.wait_window("^Error$", timeout=20)
        self.expect_text("Error", "\u30d7\u30ec\u30a4\u30e4\u30fc\u3092\u9078\u629e\u3057\u3066"
                                  "\u304f\u3060\u3055\u3044\u3002\n")  # プレイヤーを選択してください。
        self.screenshot("refused-start")
        self.activate(box)
        self.key("Return")
        self.wait_gone("^Error$")
        if not self.find_windows("^brimet$"):
            raise Failure("the menu disappeared after a refused start")

    def add_player(self, menu):
        self.note("adding the player %r by keyboard" % PLAYER)
        ox, oy = self.client_origin(menu)
        self.click(ox + 252, oy + 40)  # the player-select spot
        select = self.wait_window("^Player Select$")
        self.activate(select)
        self.key("Tab", "space")  # from the list to "Add"
        add = self.wait_window("^Add Player$")
        self.activate(add)
        self.type_text(PLAYER)
        self.key("Return")
        self.wait_gone("^Add Player$")
        self.activate(select)
        # Focus is back on "Add": on to the refresh button, press it, then round to the list.
        self.key("Tab", "Tab", "space", "Tab", "Tab", "Down")
        self.screenshot("player-select")
        self.key("Return")
        self.wait_gone("^Player Select$")

    def capture(self, menu, icon, target, role):
        self.note("dragging the %s icon onto %s" % (role, self.title(target)))
        ox, oy = self.client_origin(menu)
        self.drag((ox + icon[0], oy + icon[1]), self.caption_point(target))
        box = self.wait_window("^確認$", timeout=20)
        # [ title ], a blank line, then このウィンドウを TopWindow (BottomWindow) に設定します
        self.expect_text("確認", "[ %s ]\n\n\u3053\u306e\u30a6\u30a3\u30f3\u30c9\u30a6\u3092 %s "
                                 "\u306b\u8a2d\u5b9a\u3057\u307e\u3059\n" % (self.title(target), role))
        self.activate(box)
        self.key("Return")
        self.wait_gone("^確認$")

    def play_run(self, menu, top, bottom, titles):
        self.note("Enter: the run starts")
        self.activate(menu)
        self.key("Return")
        self.wait_for("the menu to hide", lambda: not self.find_windows("^brimet$"), timeout=20)
        self.wait_for("push any key", lambda: "push any key" in (self.title(bottom) or ""), timeout=20)
        self.activate(bottom)
        self.key("space")
        state = self.wait_for("the Play titles", lambda: parse_hits(self.title(bottom)), timeout=20)
        shot_taken = saved = False
        last = None  # the last key typed
        taken = 0  # kana typed in another spelling
        while state[0] < 100:
            hits, keys = state
            if not keys:
                raise Failure("no keys to type in %r" % self.title(bottom))
            # Up to 85 hits, well before the run ends. After a doubled consonant (っ) the next kana
            # must begin with that letter: the keys shown begin with the last key then, and are
            # typed as shown.
            other = other_spelling(keys) if hits < 85 and last is not None and keys[0] != last else None
            if other is not None:
                state = self.type_other_spelling(bottom, hits, keys, other)
                last = other[1][-1]
                taken += 1
                continue
            if hits >= 60 and not shot_taken:
                self.screenshot("run")
                shot_taken = True
            if hits == 90 and not saved:
                self.save_with_chord(bottom)
                saved = True
            self.key(KEY_NAMES.get(keys[0], keys[0].lower()))
            last = keys[0]

            def advanced():
                if hits + 1 == 100 and self.find_windows("^Finish$"):
                    return (100, "")  # the last title lasts one tick before the run ends
                now = parse_hits(self.title(bottom))
                if now is None or now[0] != hits + 1:
                    return None
                # A finished word shows its last key for one more tick: wait for the next word.
                if len(keys) == 1 and hits + 1 < 100 and now[1] == keys:
                    return None
                if len(keys) > 1 and now[1] != keys[1:]:
                    return None
                return now

            state = self.wait_for("hit %d after %r" % (hits + 1, keys[0]), advanced, timeout=10, interval=0.01)
        self.note("100 hits, %d kana of them typed in another spelling than the one shown" % taken)
        if taken == 0:
            raise Failure("no word offered a kana with another spelling")
        finish = self.wait_window("^Finish$", timeout=30)
        self.check_titles_back(top, bottom, titles)
        # Place 1, no misses; the record shown is the one stored (checked with the files).
        self.expect_text("Finish", "  1\n", control=1038)
        self.expect_text("Finish", "    0\n", control=1041)
        self.shown_record = int(self.window_text("Finish", 1039))
        self.screenshot("finish")
        self.activate(finish)
        self.key("Return")
        self.wait_gone("^Finish$")

    def history_window(self, menu):
        """"R e s u l t", then 履歴: the History window of the player's run, its picture drawn;
        閉じる goes back to Result."""
        self.note("the History window from Result")
        with open(os.path.join(self.play, "dat", "0-history.csv"), "rb") as f:
            runs = [line for line in f.read().split(b"\n") if line.startswith(b"20")]
        if len(runs) != 1:
            raise Failure("dat/0-history.csv holds %d runs, expected the one played" % len(runs))
        ox, oy = self.client_origin(menu)
        self.click(ox + 50, oy + 255)  # "R e s u l t"
        result = self.wait_window("^Result$")
        self.activate(result)
        self.key("Tab", "space")  # "履歴", the Tab stop after OK
        history = self.wait_window("^History$")
        self.wait_for("the History window's picture", self.history_drawn, timeout=20, interval=0.5)
        self.activate(history)
        self.key("Return")  # "閉じる", the default
        self.wait_gone("^History$")
        self.wait_window("^Result$")
        self.activate(result)
        self.key("Escape")  # (Enter would press 履歴 again, which has the focus)
        self.wait_gone("^Result$")

    def history_drawn(self):
        """The picture's legend shows: the record line's blue and the best line's red."""
        shot = self.screenshot("history")
        colours = subprocess.run(["convert", shot, "-format", "%c", "histogram:info:-"], env=self.env,
                                 capture_output=True, timeout=30).stdout.decode(errors="replace").upper()
        return "#0060C0" in colours and "#E04000" in colours

    def type_other_spelling(self, bottom, hits, keys, other):
        """Types `other` (from other_spelling) key by key: each key one hit more, and the title
        showing the keys still to type in the spelling taken. Returns the Play state after it."""
        written, spelling, shown = other
        rest = keys[len(written):]
        self.note("typing %s for the %s of %s" % (spelling, written, keys))
        for i, key in enumerate(spelling):
            self.key(key.lower())
            expect = (hits + i + 1, (shown[i] if i + 1 < len(spelling) else "") + rest)
            self.wait_for("the title %r after %s of %s" % (expect, spelling[:i + 1], spelling),
                          lambda: parse_hits(self.title(bottom)) == expect, timeout=10, interval=0.01)
        return hits + len(spelling), rest

    def save_with_chord(self, window):
        """Ctrl+S during the run reaches the focused notepad, which saves its file: chords pass
        through the hook. The file must then be empty: the run's own keys never reached it."""
        path = os.path.join(self.play, BOTTOM_FILE)
        before = os.stat(path).st_mtime_ns
        self.note("Ctrl+S to the BottomWindow during the run")
        self.key("ctrl+s")
        self.wait_for("notepad to save %s" % BOTTOM_FILE, lambda: os.stat(path).st_mtime_ns != before, timeout=15)
        self.wait_for("%s saved whole" % BOTTOM_FILE, lambda: os.path.getsize(path) == 0 or None, timeout=2)

    def check_titles_back(self, top, bottom, titles):
        self.wait_for("both titles given back",
                      lambda: (self.title(top), self.title(bottom)) == titles, timeout=20)

    def check_files(self):
        date = datetime.date.today().strftime("%m/%d/%y").encode() + b"\0"
        roster = open(os.path.join(self.play, "dat", "apname.dat"), "rb").read()
        expected = bytearray(364)
        expected[0:14] = b"AllPlayerName\0"
        expected[30:30 + len(PLAYER) + 1] = PLAYER.encode() + b"\0"
        expected[360:364] = struct.pack("<i", 0)
        if roster != bytes(expected):
            raise Failure("dat/apname.dat differs:\n%s\nexpected\n%s" % (roster.hex(), bytes(expected).hex()))
        book = open(os.path.join(self.play, "dat", "0.dat"), "rb").read()
        if len(book) != 372:
            raise Failure("dat/0.dat has %d bytes" % len(book))
        record, misses = struct.unpack("<ii", book[52:60])
        # 100 keys typed one at a time, each waited for: at least a second, well under ten minutes.
        if record != self.shown_record or not 100 <= record <= 60000:
            raise Failure("the stored record %d is not the run's time %d shown by Finish" % (record, self.shown_record))
        expected = bytearray(372)
        expected[0:7] = b"Record\0"
        expected[52:60] = struct.pack("<ii", record, 0)
        expected[60:60 + len(date)] = date
        if book != bytes(expected):
            raise Failure("dat/0.dat differs:\n%s\nexpected\n%s" % (book.hex(), bytes(expected).hex()))
        self.note("stored files as expected (record %d, misses %d)" % (record, misses))

    def unknown_option(self):
        """brimet.exe --bogus: a message box with the usage, then exit code 2, no menu."""
        self.note("brimet.exe with an unknown option")
        process = self.start("brimet-bogus", [os.path.join(WINE_DIR, "wine64"), os.path.join(self.play, "brimet.exe"),
                                              "--strict", "--bogus"], cwd=self.play)
        box = self.wait_window("^brimet$", timeout=120)
        shown = self.window_text("brimet")
        if 'unknown option "--bogus"' not in shown or "usage: brimet [--strict]" not in shown:
            raise Failure("the box for an unknown option shows %r" % shown)
        self.screenshot("unknown-option")
        self.close_box_and_expect_exit(box, process, 2, "brimet.exe --bogus")
        self.wait_gone("^brimet$")

    def escape_run(self, menu, top, bottom, titles):
        self.note("second run, ended with Escape")
        self.activate(menu)
        self.key("Return")
        self.wait_for("the menu to hide", lambda: not self.find_windows("^brimet$"), timeout=20)
        self.wait_for("push any key", lambda: "push any key" in (self.title(bottom) or ""), timeout=20)
        self.activate(bottom)
        self.key("Escape")
        code = self.brimet.wait(timeout=30)
        if code != 0:
            raise Failure("brimet exited with %d" % code)
        self.check_titles_back(top, bottom, titles)

    def second_copy(self):
        """brimet.exe started again in the same folder says so and ends with 0, dat untouched."""
        self.note("a second copy in the same folder")
        dat = os.path.join(self.play, "dat")
        before = {name: open(os.path.join(dat, name), "rb").read() for name in os.listdir(dat)}
        second = self.start("brimet-second", [os.path.join(WINE_DIR, "wine64"), os.path.join(self.play, "brimet.exe")],
                            cwd=self.play)
        box = self.wait_window("^確認$", timeout=60)
        # brimet はこのフォルダですでに起動しています
        self.expect_text("確認", "brimet \u306f\u3053\u306e\u30d5\u30a9\u30eb\u30c0\u3067\u3059\u3067\u306b"
                                 "\u8d77\u52d5\u3057\u3066\u3044\u307e\u3059\n")
        self.screenshot("second-copy")
        self.close_box_and_expect_exit(box, second, 0, "the second copy")
        after = {name: open(os.path.join(dat, name), "rb").read() for name in os.listdir(dat)}
        if after != before:
            raise Failure("the second copy changed dat: %s -> %s" % (sorted(before), sorted(after)))
        if self.brimet.poll() is not None:
            raise Failure("the first copy ended with the second")

    def session_end_run(self, menu):
        """The session ends during a run: Wine sends WM_QUERYENDSESSION and WM_ENDSESSION to the
        windows of one process after the other, in the order the processes were started, and ends
        each right after, with no WM_CLOSE or WM_DESTROY. Two notepads started after brimet are
        told after it: their own titles must be back by then."""
        self.note("third run, ended by the end of the session")
        top, bottom = self.start_notepads(("top2.txt", "bottom2.txt"))
        titles = (self.title(top), self.title(bottom))
        self.capture(menu, (62, 102), top, "TopWindow")
        self.capture(menu, (125, 102), bottom, "BottomWindow")
        self.activate(menu)
        self.key("Return")
        self.wait_for("push any key", lambda: "push any key" in (self.title(bottom) or ""), timeout=20)
        if not os.path.exists(os.path.join(self.play, "dat", "titles.jnl")):
            raise Failure("no title journal during the run")
        spies = []
        for window in (top, bottom):
            spy = self.start("titles-%d" % window, ["xprop", "-spy", "-id", str(window), "_NET_WM_NAME"])
            path = os.path.join(self.work, "titles-%d.out" % window)
            self.wait_for("the title watch on %d" % window, lambda: os.path.getsize(path) > 0, timeout=10)
            spies.append((spy, path))
        self.run([os.path.join(WINE_DIR, "wine64"), "wineboot.exe", "--end-session"], timeout=120)
        self.brimet.wait(timeout=30)
        for (spy, path), title in zip(spies, titles):
            self.stop(spy)
            seen = [line.split("=", 1)[1].strip().strip('"') for line in open(path, encoding="utf-8", errors="replace")
                    if "=" in line]
            # The run's titles, then the notepad's own one given back by brimet; what the notepad
            # shows as the session takes it may follow.
            last_run_title = max((i for i, shown in enumerate(seen) if shown != title and "Notepad" not in shown),
                                 default=-1)
            if last_run_title < 0 or title not in seen[last_run_title + 1:]:
                raise Failure("%r did not get its title back before the session took it: %r" % (title, seen))
        if os.path.exists(os.path.join(self.play, "dat", "titles.jnl")):
            raise Failure("the title journal stays after the end of the session")

    def journey(self):
        self.setup_display()
        self.setup_prefix()
        self.backend_checks()
        self.setup_play_folder()
        top, bottom = self.start_notepads()
        titles = (self.title(top), self.title(bottom))
        self.unknown_option()
        menu = self.start_brimet()
        self.screenshot("menu-start")
        self.refused_start(menu)
        self.add_player(menu)
        self.capture(menu, (62, 102), top, "TopWindow")
        self.capture(menu, (125, 102), bottom, "BottomWindow")
        self.run(["xdotool", "mousemove", "--sync", "200", "700"])
        self.screenshot("menu")
        self.play_run(menu, top, bottom, titles)
        self.check_files()
        self.history_window(menu)
        self.escape_run(menu, top, bottom, titles)
        menu = self.start_brimet()
        self.second_copy()
        self.session_end_run(menu)

    def main(self):
        if os.path.exists(self.work):
            shutil.rmtree(self.work)
        os.makedirs(self.work)
        self.log = open(self.log_path, "w")
        self.started = time.monotonic()
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": self.prefix, "WINEARCH": "win64", "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
            "PATH": WINE_DIR + os.pathsep + os.environ.get("PATH", ""),
        })
        try:
            self.journey()
            self.note("the journey passed")
            return 0
        except (Failure, subprocess.TimeoutExpired, OSError, ValueError, KeyError) as error:
            self.note("FAILED: %s" % error)
            if self.display is not None:
                self.note("screenshot: %s" % self.screenshot("failure"))
            for name, _ in self.processes:
                path = os.path.join(self.work, name + ".out")
                if os.path.getsize(path) > 0:
                    print("---- %s output" % name)
                    print(open(path, errors="replace").read()[-4000:])
            return 1
        finally:
            self.stop_all()


def multi_string(*values):
    data = "".join(v + "\0" for v in values) + "\0"
    return "hex(7):" + ",".join("%02x" % b for b in data.encode("utf-16-le"))


# Wine draws the captions itself, so that WindowFromPoint finds a window by its title bar; the
# Japanese faces the program and its dialogs ask for come from the IPA fonts.
PREFIX_SETTINGS = "\r\n".join([
    "Windows Registry Editor Version 5.00",
    "",
    "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]",
    '"Decorated"="N"',
    "",
    "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]",
    '"MS UI Gothic"="IPAPGothic"',
    '"MS PGothic"="IPAPGothic"',
    '"MS Shell Dlg"="IPAPGothic"',
    '"MS Gothic"="IPAGothic"',
    '"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af"="IPAGothic"',
    '"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af"="IPAPGothic"',
    "",
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]",
    '"Tahoma"=' + multi_string("ipagp.ttf,IPAPGothic"),
    '"Tahoma Bold"=' + multi_string("ipagp.ttf,IPAPGothic"),
    "", ""])

KEY_NAMES = {"-": "minus", ",": "comma", ".": "period", " ": "space"}

# Kana that an input method also takes in another spelling: the keys as written, the other
# spelling, and what the title shows of the kana after each key of it but the last. (The X11
# journey's typist, tests/e2e/x11/e2e.sh, takes the same ones.)
OTHER_SPELLINGS = [
    ("SHA", "SYA", ["HA", "A"]), ("SHU", "SYU", ["HU", "U"]), ("SHO", "SYO", ["HO", "O"]),
    ("CHA", "TYA", ["YA", "A"]), ("CHU", "TYU", ["YU", "U"]), ("CHO", "TYO", ["YO", "O"]),
    ("JA", "ZYA", ["YA", "A"]), ("JU", "ZYU", ["YU", "U"]), ("JO", "ZYO", ["YO", "O"]),
    ("SHI", "SI", ["HI"]),  # the written spelling is shown while both are open
    ("CHI", "TI", ["I"]), ("TSU", "TU", ["SU"]), ("FU", "HU", ["U"]), ("JI", "ZI", ["I"]),
]
CONSONANTS = "BCDFGHJKLMPQRSTVWXZ"  # those a single N for ん may stand before


def other_spelling(keys):
    """(written, other spelling, titles) for the kana the keys begin with, or None. Only where
    more keys follow, so that the word goes on."""
    for written, spelling, shown in OTHER_SPELLINGS:
        if keys.startswith(written) and len(keys) > len(written):
            return written, spelling, shown
    if len(keys) > 3 and keys.startswith("NN") and keys[2] in CONSONANTS:
        # ん written NN, typed as one N: the title shows the second N until the consonant comes.
        return keys[:3], "N" + keys[2], ["N" + keys[2]]
    if len(keys) > 1 and keys[0] == "N" and keys[1] in CONSONANTS:
        return "N", "XN", ["N"]  # ん written N, typed XN
    return None


def parse_hits(title):
    """(hits, keys) from a Play title of the BottomWindow, or None."""
    if title is None or "Hit:" not in title:
        return None
    rest = title[title.index("Hit:") + 4:]
    try:
        hits = int(rest[:5])
    except ValueError:
        return None
    return hits, rest[8:]


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(Session(sys.argv[1], sys.argv[2]).main())
