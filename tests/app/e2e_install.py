#!/usr/bin/env python3
"""Installs the build into a staging folder as a distribution would (DESTDIR, prefix /usr) and
checks what lands there: the desktop entry and the AppStream metadata pass their validators and
name the same application, the icon comes in every size, the man page and the licence are there.
Then it starts the installed program under Xvfb: its windows carry the class the desktop entry
names, and the entry's actions reach it. Last, `cpack -G DEB` makes a package with its
dependencies.
  e2e_install.py <mirvale> <build folder> <cmake> <cpack>"""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import e2e_support
from e2e_support import SKIP, wait_or_show

APP_ID = "org.mirvale.Mirvale"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
TOOLS = ("desktop-file-validate", "appstreamcli", "xprop", "dpkg-deb", "dpkg-shlibdeps")


def install(build, cmake, stage):
    env = dict(os.environ, DESTDIR=stage)
    result = subprocess.run([cmake, "--install", build, "--prefix", "/usr"], env=env, capture_output=True,
                            text=True, timeout=60)
    assert result.returncode == 0, result.stdout + result.stderr
    return os.path.join(stage, "usr")


def validated(tool, path):
    result = subprocess.run([*tool, path], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, (path, result.stdout, result.stderr)


def desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    return entry


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


def check_files(usr, version):
    share = os.path.join(usr, "share")
    entry_path = os.path.join(share, "applications", APP_ID + ".desktop")
    metainfo_path = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
    validated(["desktop-file-validate"], entry_path)
    validated(["appstreamcli", "validate", "--no-net"], metainfo_path)

    entry = desktop_entry(entry_path)["Desktop Entry"]
    assert entry["Exec"] == "mirvale" and entry["Icon"] == APP_ID, dict(entry)
    metainfo = ElementTree.parse(metainfo_path).getroot()
    assert metainfo.findtext("id") == APP_ID
    assert metainfo.findtext("launchable") == APP_ID + ".desktop"
    assert metainfo.findtext("provides/binary") == "mirvale"
    assert metainfo.find("releases/release").get("version") == version, "the metadata's release is this version"

    icons = os.path.join(share, "icons", "hicolor")
    assert os.path.isfile(os.path.join(icons, "scalable", "apps", APP_ID + ".svg"))
    for size in ICON_SIZES:
        assert png_size(os.path.join(icons, "%dx%d" % (size, size), "apps", APP_ID + ".png")) == (size, size)
    for path in ("man/man1/mirvale.1", "doc/mirvale/copyright"):
        assert os.path.isfile(os.path.join(share, path)), path
    with open(os.path.join(share, "man/man1/mirvale.1"), encoding="utf-8") as man:
        page = man.read()
    assert "MIRVALE_WORKER_THREADS" in page and "QT_LOGGING_RULES" in page and version in page
    return entry_path


def window_classes(session):
    classes = []
    for window in session.xdotool("search", "--onlyvisible", "--name", "^Mirvale$").split():
        line = subprocess.run(["xprop", "-id", window, "WM_CLASS"], env=session.env, capture_output=True,
                              text=True, timeout=20).stdout
        # WM_CLASS(STRING) = "instance", "class"
        classes.append(line.split("=", 1)[1].split(",")[1].strip().strip('"'))
    return classes


def action_command(entry, action, usr):
    """The action's Exec line, run as the launcher would with the installed folder on PATH."""
    command = entry["Desktop Action " + action]["Exec"].split()
    return [shutil.which(command[0], path=os.path.join(usr, "bin")), *command[1:]]


def run_installed(session, usr, entry_path):
    session.mirvale = os.path.join(usr, "bin", "mirvale")
    session.start_display()
    env = session.env
    entry = desktop_entry(entry_path)
    app = session.launch(env, "--toggle")
    wait_or_show(app, session.window_visible, "the installed program's window")
    assert window_classes(session) == [entry["Desktop Entry"]["StartupWMClass"]], window_classes(session)

    assert subprocess.run(action_command(entry, "toggle", usr), env=env, timeout=20).returncode == 0
    wait_or_show(app, lambda: not session.window_visible(), "the toggle action to hide the window")
    assert subprocess.run(action_command(entry, "settings", usr), env=env, timeout=20).returncode == 0
    wait_or_show(app, lambda: session.xdotool("search", "--onlyvisible", "--name", "^Settings$").strip(),
                 "the settings action to open the settings window")
    code, _ = e2e_support.terminate(app)
    assert code == 0, e2e_support.output_of(app)


def check_package(build, cpack, folder):
    config = os.path.join(build, "CPackConfig.cmake")
    result = subprocess.run([cpack, "-G", "DEB", "--config", config, "-B", folder], capture_output=True, text=True,
                            timeout=90)
    assert result.returncode == 0, result.stdout + result.stderr
    [package] = [name for name in os.listdir(folder) if name.endswith(".deb")]
    package = os.path.join(folder, package)

    def field(name):
        return subprocess.run(["dpkg-deb", "-f", package, name], capture_output=True, text=True).stdout.strip()

    depends = [dependency.split()[0] for dependency in field("Depends").split(", ")]
    for needed in ("libqt6widgets6", "libsqlite3-0", "libsodium23", "libqt6svg6", "breeze-icon-theme-rcc",
                   "fonts-noto-color-emoji"):
        assert needed in depends, (needed, depends)
    assert field("Recommends") == "qt6-wayland"
    contents = subprocess.run(["dpkg-deb", "-c", package], capture_output=True, text=True).stdout
    for path in ("./usr/bin/mirvale", "./usr/share/applications/%s.desktop" % APP_ID,
                 "./usr/share/metainfo/%s.metainfo.xml" % APP_ID):
        assert path in contents, path


def run(session, build, cmake, cpack):
    version = subprocess.run([session.mirvale, "--version"], capture_output=True, text=True,
                             timeout=20).stdout.split()[1]
    usr = install(build, cmake, os.path.join(session.root, "stage"))
    entry_path = check_files(usr, version)
    run_installed(session, usr, entry_path)
    check_package(build, cpack, os.path.join(session.root, "package"))


def main():
    build, cmake, cpack = sys.argv[2:5]
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("missing %s: run scripts/setup test" % " ".join(missing))
        return SKIP
    return e2e_support.main(lambda session: run(session, build, cmake, cpack), "e2e install")


if __name__ == "__main__":
    sys.exit(main())
