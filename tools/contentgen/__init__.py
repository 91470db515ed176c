"""Shared helpers of the content generators: object trees and stable JSON output."""
