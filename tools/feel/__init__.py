"""The tuning harness: plays headless runs, works out the feel figures, prints the table."""
