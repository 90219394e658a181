#!/usr/bin/env python3
"""Checks the application manifest inside a built program file: it is
well-formed XML, it names the architecture of the file's own machine (Windows
refuses to start a program whose manifest names another), it asks for the
Common Controls 6 and for administrator rights, it names the systems the
program was made for, and it declares the program aware of the display's scale
(of the system's from Vista on, of each display's where 10 scales dialogs).

    check_manifest.py EXE
"""
import sys
import xml.etree.ElementTree as ElementTree

from pe_file import read_pe_file

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1
ARCHITECTURES = {"i686": "x86", "x86_64": "amd64"}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
# Windows reads the settings only inside this element, and the first value of
# dpiAwareness that it knows: 10 before 1703 knows no PerMonitorV2.
SETTINGS_PATH = ASM_V3 + "application/" + ASM_V3 + "windowsSettings/"
SUPPORTED_SYSTEMS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}


def manifest_of(program):
    found = [data for (kind, name, _), data in program.resources().items()
             if kind == RT_MANIFEST and name == CREATEPROCESS_MANIFEST_RESOURCE_ID]
    if len(found) != 1:
        sys.exit(f"expected one application manifest, found {len(found)}")
    return found[0]


def faults_of(assembly, machine):
    faults = []
    identity = assembly.find(ASM_V1 + "assemblyIdentity")
    declared = identity.get("processorArchitecture") if identity is not None else None
    if declared != ARCHITECTURES[machine]:
        faults.append(f"the manifest declares the architecture {declared!r}; the file is "
                      f"{machine}, which Windows takes as {ARCHITECTURES[machine]!r}")
    controls = [d for d in assembly.iter(ASM_V1 + "assemblyIdentity")
                if d.get("name") == "Microsoft.Windows.Common-Controls"]
    if not controls or controls[0].get("version") != "6.0.0.0":
        faults.append("no dependency on the Common Controls 6.0.0.0")
    levels = [e.get("level") for e in assembly.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["requireAdministrator"]:
        faults.append(f"execution levels {levels}, expected requireAdministrator")
    systems = {e.get("Id") for e in assembly.iter(COMPATIBILITY + "supportedOS")}
    for system_id, name in SUPPORTED_SYSTEMS.items():
        if system_id not in systems:
            faults.append(f"the systems it was made for lack {name} ({system_id})")
    aware = [e.text for e in assembly.findall(SETTINGS_PATH + SETTINGS_2005 + "dpiAware")]
    if aware != ["true"]:
        faults.append(f"dpiAware {aware}, expected ['true']: aware of the system's scale")
    awareness = [e.text for e in assembly.findall(SETTINGS_PATH + SETTINGS_2016 + "dpiAwareness")]
    values = [v.strip() for v in awareness[0].split(",")] if len(awareness) == 1 else []
    if values != ["PerMonitorV2", "system"]:
        faults.append(f"dpiAwareness {awareness}, expected ['PerMonitorV2, system']")
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    exe = sys.argv[1]
    program = read_pe_file(exe)
    try:
        assembly = ElementTree.fromstring(manifest_of(program))
    except ElementTree.ParseError as error:
        print(f"{exe}: the manifest is not well-formed XML: {error}")
        return 1
    faults = faults_of(assembly, program.machine)
    for fault in faults:
        print(f"{exe}: {fault}")
    if faults:
        return 1
    print(f"{exe}: manifest for {ARCHITECTURES[program.machine]}, as the file's machine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
