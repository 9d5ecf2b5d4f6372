case 1;
