function addToCart(item) {}
