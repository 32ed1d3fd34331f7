#!/usr/bin/env python3
"""Points a copy of the bundle's config.xml at the ports a simulator started with kernel-
chosen ports announced on its READY line, so that screenshots taken on one machine by
several people at once never meet on a fixed port.

Usage: private-config.py READY-LINE CONFIG-XML   (the file is rewritten in place)
"""
import re
import sys


def main():
    ready, path = sys.argv[1], sys.argv[2]
    ports = dict(pair.split("=", 1) for pair in ready.split()[1:])
    brokers = {}
    for entry in ports.get("brokers", "").split(","):
        if entry:
            kind, port = entry.rsplit(":", 1)
            brokers[kind] = port
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("127.0.0.1:8080/", "127.0.0.1:%s/" % ports["http"])
    text = re.sub(r'(<hqSitItem [^>]*socketport=")\d+', r"\g<1>" + ports["boot"], text)
    text = re.sub(r'(<hqSitItemV2 [^>]*socketport=")\d+', r"\g<1>" + ports["news"], text)
    text = re.sub(r'httpport="\d+"', 'httpport="%s"' % ports["http"], text)
    text = re.sub(r'stockPort="\d+"', 'stockPort="%s"' % ports["stock"], text)

    def site(match):
        element = match.group(0)
        kind = re.search(r'type="([^"]*)"', element).group(1)
        protocol = re.search(r'protocol="([^"]*)"', element).group(1)
        port = brokers.get(kind + "/" + protocol)
        return re.sub(r'port="\d+"', 'port="%s"' % port, element) if port else element

    text = re.sub(r"<site [^>]*/>", site, text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
