# Shortcuts; the scripts do the work.
.PHONY: run test
run:
	./scripts/play.sh
test:
	./scripts/test.sh
