# The compile commands of a build folder (compile_commands.json), one a source file. A target
# compiled in unity batches (cmake/ZelUnity.cmake) lists its batches there, not its files: each
# batch stands for the files it includes, each with the batch's command, so that a check reads
# every file as the build compiles it (the files of a batch share its target's flags).
import json
import os
import re

_BATCH = re.compile(r'(?:^|/)Unity/unity_\d+_cxx\.cxx$')
_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def entries(build):
    """The entries of `build`'s compile_commands.json, a unity batch's replaced by one entry
    for each file it includes (its `file` that file, its command the batch's with the batch's
    path replaced)."""
    with open(os.path.join(build, 'compile_commands.json')) as f:
        found = json.load(f)
    out = []
    for entry in found:
        batch = os.path.join(entry['directory'], entry['file'])
        if not _BATCH.search(entry['file']):
            out.append(entry)
            continue
        with open(batch, errors='replace') as f:
            included = _INCLUDE.findall(f.read())
        for source in included:
            out.append({'directory': entry['directory'], 'file': source,
                        'command': entry['command'].replace(entry['file'], source)})
    return out
