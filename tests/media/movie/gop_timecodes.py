"""Prints the time code of every group-of-pictures header of an MPEG video
elementary stream, one line each: drop-frame flag, hours, minutes, seconds,
pictures. Reads the header's bits itself, apart from the code under test."""
import sys


def main(path):
    data = open(path, "rb").read()
    at = data.find(b"\x00\x00\x01\xb8")
    while at >= 0:
        bits = int.from_bytes(data[at + 4:at + 8], "big")
        drop = bits >> 31
        hours = (bits >> 26) & 0x1F
        minutes = (bits >> 20) & 0x3F
        seconds = (bits >> 13) & 0x3F  # a marker bit lies between minutes and seconds
        pictures = (bits >> 7) & 0x3F
        print(drop, hours, minutes, seconds, pictures)
        at = data.find(b"\x00\x00\x01\xb8", at + 4)


if __name__ == "__main__":
    main(sys.argv[1])
