#!/usr/bin/env python3
"""The end-to-end runs read the real program's log: started under Xvfb on a vault folder that is
gone, mirvale logs the failed build at critical level, which fails a run that did not expect it and
passes one that did."""
import shutil
import sys

import e2e_support
from e2e_support import expect_line, output_of, wait_or_show

FAILED_BUILD = r"^critical: org\.mirvale\.Mirvale\.TagIndex: Failed to build index: "
UNWATCHED_VAULT = r"^critical: org\.mirvale\.Mirvale\.TagIndex: Failed to open path for monitoring: "


def run(session):
    session.start_display()
    env = session.env
    shutil.rmtree(env["MIRVALE_TEST_VAULT"])
    app = session.launch(env)
    wait_or_show(app, lambda: "Failed to build index" in output_of(app), "the failed build", 30)
    unexpected = session.unexpected_lines()
    assert any(line.startswith("critical: ") and "Failed to build index" in line for line in unexpected), unexpected
    expect_line(app, FAILED_BUILD)
    expect_line(app, UNWATCHED_VAULT)
    assert session.unexpected_lines() == [], session.unexpected_lines()
    code, _ = e2e_support.terminate(app)
    assert code == 0, output_of(app)


if __name__ == "__main__":
    sys.exit(e2e_support.main(run, "e2e log check"))
